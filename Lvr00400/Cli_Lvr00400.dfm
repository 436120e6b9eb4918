inherited frmTermoAbertEncerramento: TfrmTermoAbertEncerramento
  Left = 554
  Top = 165
  BorderStyle = bsSingle
  Caption = 'Termo de Abertura/Encerramento'
  ClientHeight = 307
  ClientWidth = 413
  FormStyle = fsMDIChild
  HelpFile = 'LvrHelp.Hlp'
  HelpContext = 11500400
  PixelsPerInch = 96
  TextHeight = 13
  Visible = True
  inherited grbDadosRel: TGroupBox
    Width = 413
    Height = 280
    inherited panRelat: TPanel
      Width = 409
      inherited cbbReportNames: TComboBox
        Width = 338
      end
    end
    inherited bvlSeparator: TBevel
      Top = 153
      Width = 409
      Height = 0
    end
  end
  inherited panMenu: TPanel
    Width = 413
    inherited lblCodTela: TLabel
      Caption = 'LVR00400'
    end
    inherited lblCodRel: TLabel
      Width = 34
      Caption = 'LVR004'
    end
  end
  inherited msgPadrao: TMessages
    Messages.Strings = (
      'Arq_Rel_Err|O arquivo contendo a definição do relatório de código ''%s'' não foi encontrado no diretório ''%s''.'
      'NovoCaption|Título do relatório'
      'NovoPrompt|Informe o título do relatório:'
      'Impo_Cad|Imposto não cadastrado'
      'Impo_Inf|Imposto deve ser informado'
      'Empr_Cad|Empresa não cadastrada'
      'Empr_Inf|Empresa deve ser informada'
      'InscMuni_Cad|Inscrição municipal não cadastrada.'
      'InscMuni_Inf|Inscrição municipal deve ser informada.'
      'PagIni>PagFim|Página inicial deve ser menor ou igual a página final'
      'Ordem_Inf|Número de ordem deve ser informado'
      'DataAber_Inf|Data abertura deve ser informada'
      'DataEncer_Inf|Data encerramento deve ser informada'
      'PagInicial_Inf|Página inicial deve ser informada'
      'PagFinal_Inf|Página final deve ser informada'
      'DtIni>DtFim|Data abertura deve ser menor ou igual a data encerramento'
      'InscMuni|Inscrição Municipal'
      'InscEsta|Inscrição Estadual'
      'InscEsta_Inf|Inscrição estadual deve ser informada.'
      'InscEsta_Cad|Inscrição estadual não cadastrada.'
      'PesqMuni|Não há inscrição municipal cadastrada para a empresa informada.'
      'PesqEsta|Não há inscrição estadual cadastrada para a empresa informada.')
  end
end
