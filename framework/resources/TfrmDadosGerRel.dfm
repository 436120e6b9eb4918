// The report base form. Screens inherit it and set the report code in
// lblCodRel, their own fields inside grbDadosRel and the message table.
object frmDadosGerRel: TfrmDadosGerRel
  Left = 200
  Top = 100
  BorderStyle = bsSingle
  Caption = 'Relatório'
  ClientHeight = 307
  ClientWidth = 413
  FormStyle = fsMDIChild
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  OnActivate = FormActivate
  OnClose = FormClose
  object grbDadosRel: TGroupBox
    Left = 0
    Top = 0
    Width = 413
    Height = 280
    TabOrder = 0
    object panRelat: TPanel
      Left = 2
      Top = 15
      Width = 409
      Height = 22
      Align = alTop
      BevelOuter = bvNone
      TabOrder = 0
      object cbbReportNames: TComboBox
        Left = 4
        Top = 0
        Width = 400
        Height = 21
        Style = csDropDownList
        Hint = 'Relatório a imprimir'
        TabOrder = 0
      end
    end
    object bvlSeparator: TBevel
      Left = 2
      Top = 153
      Width = 409
      Height = 2
      Shape = bsTopLine
    end
  end
  // The buttons' keys are none a line edit keeps for itself on a Linux
  // desktop (there Ctrl+E, Ctrl+D and Ctrl+K move or delete in the field).
  object panMenu: TPanel
    Left = 0
    Top = 280
    Width = 413
    Height = 27
    Align = alBottom
    BevelOuter = bvRaised
    TabOrder = 1
    object sbtPrint: TSpeedButton
      Left = 2
      Top = 2
      Width = 70
      Height = 23
      Caption = 'Imprimir'
      ShortCut = 'Ctrl+P'
      Hint = 'Imprimir o relatório'
      Flat = True
      OnClick = sbtPrintClick
    end
    object sbtPreview: TSpeedButton
      Left = 72
      Top = 2
      Width = 70
      Height = 23
      Caption = 'Visualizar'
      ShortCut = 'Ctrl+Shift+O'
      Hint = 'Visualizar o relatório na tela'
      Flat = True
      OnClick = sbtPreviewClick
    end
    object sbtReportEdit: TSpeedButton
      Left = 142
      Top = 2
      Width = 70
      Height = 23
      Caption = 'Editar'
      ShortCut = 'Ctrl+Shift+E'
      Hint = 'Editar o relatório no editor de relatórios'
      Flat = True
      OnClick = sbtReportEditClick
    end
    object sbtSalvarComo: TSpeedButton
      Left = 212
      Top = 2
      Width = 80
      Height = 23
      Caption = 'Salvar como'
      ShortCut = 'Ctrl+Shift+S'
      Hint = 'Salvar o relatório com outro título'
      Flat = True
      OnClick = sbtSalvarComoClick
    end
    object lblCodTela: TLabel
      Left = 300
      Top = 7
      Width = 60
      Height = 13
      Caption = ''
      Hint = 'Código da tela'
    end
    object lblCodRel: TLabel
      Left = 370
      Top = 7
      Width = 34
      Height = 13
      Caption = ''
      Hint = 'Código do relatório'
    end
  end
  object msgPadrao: TMessages
    Messages.Strings = (
      'Arq_Rel_Err|O arquivo contendo a definição do relatório de código ''%s'' não foi encontrado no diretório ''%s''.'
      'NovoCaption|Título do relatório'
      'NovoPrompt|Informe o título do relatório:')
  end
  object msgMensagens: TMessages
  end
  object rpddPadrao: TReportDesignerDialog
  end
  object ppmEditReport: TPopupMenu
    object mniEditarRelatorio: TMenuItem
      Caption = 'Editar relatório'
      OnClick = sbtReportEditClick
    end
  end
  object ppmSalvarRelatorio: TPopupMenu
    object mniSalvarComo: TMenuItem
      Caption = 'Salvar como...'
      OnClick = sbtSalvarComoClick
    end
    object mniExportarPdf: TMenuItem
      Caption = 'Exportar em PDF...'
      ShortCut = 'Ctrl+Shift+P'
      OnClick = mniExportarPdfClick
    end
    object mniExportarPdfAssinado: TMenuItem
      Caption = 'Exportar em PDF assinado...'
      OnClick = mniExportarPdfAssinadoClick
    end
    object mniExcluirRelatorio: TMenuItem
      Caption = 'Excluir a minha versão...'
      OnClick = mniExcluirRelatorioClick
    end
  end
  object svdSaveReport: TSaveDialog
    Title = 'Exportar o relatório em PDF'
    Filter = 'Documentos PDF|*.pdf'
    DefaultExt = 'pdf'
  end
end
