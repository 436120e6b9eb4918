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
        OnChange = cbbReportNamesChange
      end
    end
    inherited bvlSeparator: TBevel
      Top = 153
      Width = 409
      Height = 0
    end
    object Bevel2: TBevel
      Left = 2
      Top = 37
      Width = 409
      Height = 7
      Align = alTop
      Shape = bsBottomLine
    end
    object Bevel1: TBevel
      Left = 2
      Top = 44
      Width = 409
      Height = 109
      Align = alTop
      Shape = bsBottomLine
    end
    object lblCdImposto: TLabel
      Left = 6
      Top = 52
      Caption = 'Imposto'
      FocusControl = medCdImposto
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblEmpresa: TLabel
      Left = 6
      Top = 77
      Caption = 'Empresa'
      FocusControl = medCdEmpresa
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblInscricao: TLabel
      Left = 6
      Top = 102
      Caption = 'Inscrição Estadual'
      Enabled = False
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblinscricaoM: TLabel
      Left = 6
      Top = 124
      Caption = 'Inscrição Municipal'
      Enabled = False
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblNrOrdem: TLabel
      Left = 6
      Top = 156
      Caption = 'Número de Ordem'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblDtAbertura: TLabel
      Left = 6
      Top = 181
      Caption = 'Data Abertura'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblDtEncerramento: TLabel
      Left = 6
      Top = 207
      Caption = 'Data Encerramento'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblIntervaloPagina: TLabel
      Left = 6
      Top = 232
      Caption = 'Páginas'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblMeioIntervalo: TLabel
      Left = 171
      Top = 234
      Caption = 'a'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object medCdImposto: TMaskEdit
      Left = 125
      Top = 49
      Width = 25
      Height = 21
      EditMask = '99;0; '
      MaxLength = 2
      Color = clInfoBk
      TabOrder = 1
      OnChange = medCdImpostoChange
      OnExit = medCdImpostoExit
    end
    object edtNmImposto: TEdit
      Left = 179
      Top = 49
      Width = 225
      Height = 21
      Color = clBtnFace
      TabOrder = 11
      Enabled = False
    end
    object medCdEmpresa: TMaskEdit
      Left = 125
      Top = 74
      Width = 25
      Height = 21
      EditMask = '99;0; '
      MaxLength = 2
      Color = clInfoBk
      TabOrder = 2
      OnChange = medCdEmpresaChange
      OnExit = medCdEmpresaExit
    end
    object edtNmEmpresa: TEdit
      Left = 179
      Top = 74
      Width = 225
      Height = 21
      Color = clBtnFace
      TabOrder = 8
      Enabled = False
    end
    object edtNrInscricao: TMaskEdit
      Left = 125
      Top = 99
      Width = 124
      Height = 21
      MaxLength = 16
      Color = clInfoBk
      TabOrder = 3
      Enabled = False
      OnExit = qryin
    end
    object edtNrInscricaoM: TMaskEdit
      Left = 126
      Top = 122
      Width = 123
      Height = 21
      MaxLength = 16
      Color = clInfoBk
      TabOrder = 4
      Enabled = False
      OnExit = edtNrInscricaoMExit
    end
    object medNumOrdem: TMaskEdit
      Left = 125
      Top = 153
      Width = 25
      Height = 21
      EditMask = '99;0; '
      MaxLength = 2
      Color = clInfoBk
      TabOrder = 5
      OnExit = medNumOrdemExit
    end
    object depAbertura: TDateEditPlus
      Left = 125
      Top = 176
      Width = 100
      Height = 21
      Color = clInfoBk
      TabOrder = 6
      ValidDateColor = clBlue
      SaveTime = False
      NomeSemana.Strings = (
        'Domingo'
        'Segunda'
        'Terça'
        'Quarta'
        'Quinta'
        'Sexta'
        'Sábado')
      OnExit = depAberturaExit
    end
    object depEncerramento: TDateEditPlus
      Left = 125
      Top = 202
      Width = 100
      Height = 21
      Color = clInfoBk
      TabOrder = 7
      ValidDateColor = clBlue
      SaveTime = False
      NomeSemana.Strings = (
        'Domingo'
        'Segunda'
        'Terça'
        'Quarta'
        'Quinta'
        'Sexta'
        'Sábado')
      OnExit = depEncerramentoExit
    end
    object medPagInicial: TMaskEdit
      Left = 125
      Top = 227
      Width = 38
      Height = 21
      EditMask = '99999;0; '
      MaxLength = 5
      Color = clInfoBk
      TabOrder = 9
      OnExit = medPagInicialExit
    end
    object medPagFinal: TMaskEdit
      Left = 187
      Top = 227
      Width = 38
      Height = 21
      EditMask = '99999;0; '
      MaxLength = 5
      Color = clInfoBk
      TabOrder = 10
      OnExit = medPagInicialExit
    end
    object btpImposto: TBtnPesquisa
      Left = 154
      Top = 49
      Width = 21
      Height = 21
      Hint = 'Pesquisar'
      ParentShowHint = False
      ShowHint = True
      Glyph = ':/lvr/framework/pesquisa.xpm'
      NumGlyphs = 2
      Associate = medCdImposto
      Title = 'Imposto'
      DataSource = dtsImposto
      OnBeforePesq = btpImpostoBeforePesq
      OnAfterPesq = btpImpostoAfterPesq
    end
    object btpEmpresa: TBtnPesquisa
      Left = 154
      Top = 74
      Width = 21
      Height = 21
      Hint = 'Pesquisar'
      ParentShowHint = False
      ShowHint = True
      Glyph = ':/lvr/framework/pesquisa.xpm'
      NumGlyphs = 2
      Associate = medCdEmpresa
      Title = 'Empresa'
      DataSource = dtsEmpresa
      OnBeforePesq = btpEmpresaBeforePesq
      OnAfterPesq = btpEmpresaAfterPesq
    end
    object btpInscricao: TBtnPesquisa
      Left = 253
      Top = 99
      Width = 20
      Height = 22
      Enabled = False
      Hint = 'Pesquisar'
      ParentShowHint = False
      ShowHint = True
      Glyph = ':/lvr/framework/pesquisa.xpm'
      NumGlyphs = 2
      Associate = edtNrInscricao
      Title = 'Inscrição Estadual'
      DataSource = dtsInscricao
      EmptyError = 'Não há inscrição estadual cadastrada para a empresa informada.'
      OnBeforePesq = btpInscricaoBeforePesq
      OnAfterPesq = btpInscricaoAfterPesq
    end
    object btpinscricaoM: TBtnPesquisa
      Left = 253
      Top = 124
      Width = 20
      Height = 21
      Enabled = False
      Hint = 'Pesquisar'
      ParentShowHint = False
      ShowHint = True
      Glyph = ':/lvr/framework/pesquisa.xpm'
      NumGlyphs = 2
      Associate = edtNrInscricaoM
      Title = 'Inscrição Municipal'
      DataSource = dtsInscMunicip
      EmptyError = 'Não há inscrição municipal cadastrada para a empresa informada.'
      OnBeforePesq = btpinscricaoMBeforePesq
      OnAfterPesq = btpinscricaoMAfterPesq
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
  inherited rpddPadrao: TReportDesignerDialog
    BeforeGetQueryParams = rpddPadraoBeforeGetQueryParams
  end
  object qryImposto: TADOIBQuery
    Active = False
    ADOConnection = dtmDBGeral.adcGeral
    DataBase = dtmDBGeral.dtbGeral
    Transaction = dtmDBGeral.ibtGeral
    ADOLockType = ltReadOnly
    ADOCursorLocation = clUseClient
    ADOCursorType = ctKeyset
    ADOCacheSize = 1
    ADOMaxRecords = 0
    ADOMarshalOptions = moMarshalAll
    ADOPrepared = False
    ADOEnableBCD = False
    ADOFiltered = False
    ADOExecuteOptions = []
    Constraints = <>
    CachedUpdates = False
    AutoCalcFields = True
    ObjectView = False
    ParamCheck = True
    DataSource = dtsImposto
    SQL.Strings = (
      'SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE'
      'FROM IMPOSTONFE I'
      'WHERE (CDIMPOSTONFE = :P_IMPOSTONFE OR :P_TIMPOSTONFE = ''T'')'
      'AND EXISTS (SELECT CDIMPOSTO'
      '            FROM IMPOSTO IM'
      '            WHERE IM.CDIMPOSTONFE = I.CDIMPOSTONFE)'
      'ORDER BY CDIMPOSTONFE'
      ' ')
    SQL_ORACLE.Strings = (
      'SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE'
      'FROM IMPOSTONFE'
      'WHERE (CDIMPOSTONFE = :P_IMPOSTONFE OR :P_TIMPOSTONFE = ''T'')'
      'ORDER BY CDIMPOSTONFE')
    ParamData = <
      item
        DataType = ftString
        Name = 'P_IMPOSTONFE'
        ParamType = ptUnknown
        Size = 2
      end
      item
        DataType = ftString
        Name = 'P_TIMPOSTONFE'
        ParamType = ptUnknown
        Size = 1
      end>
    object qryImpostoCDIMPOSTONFE: TADOIBStringField
      FieldName = 'CDIMPOSTONFE'
      DisplayLabel = 'Código'
      Size = 2
      Required = True
      Visible = True
    end
    object qryImpostoSGIMPOSTONFE: TADOIBStringField
      FieldName = 'SGIMPOSTONFE'
      DisplayLabel = 'Sigla'
      Size = 10
      Required = False
      Visible = True
    end
    object qryImpostoIDORGARRECADNFE: TADOIBStringField
      FieldName = 'IDORGARRECADNFE'
      Size = 1
      Required = False
      Visible = False
    end
  end
  object qryEmpresa: TADOIBQuery
    Active = False
    ADOConnection = dtmDBGeral.adcGeral
    DataBase = dtmDBGeral.dtbGeral
    Transaction = dtmDBGeral.ibtGeral
    ADOLockType = ltReadOnly
    ADOCursorLocation = clUseClient
    ADOCursorType = ctKeyset
    ADOCacheSize = 1
    ADOMaxRecords = 0
    ADOMarshalOptions = moMarshalAll
    ADOPrepared = False
    ADOEnableBCD = False
    ADOFiltered = False
    ADOExecuteOptions = []
    Constraints = <>
    CachedUpdates = False
    AutoCalcFields = True
    ObjectView = False
    ParamCheck = True
    DataSource = dtsEmpresa
    SQL.Strings = (
      'SELECT CDEMPRESA, NMEMPRESA'
      'FROM EMPRESA'
      'WHERE (CDEMPRESA = :P_EMPRESA OR :P_TEMPRESA = ''T'')'
      'ORDER BY CDEMPRESA')
    ParamData = <
      item
        DataType = ftString
        Name = 'P_EMPRESA'
        ParamType = ptUnknown
        Size = 2
      end
      item
        DataType = ftString
        Name = 'P_TEMPRESA'
        ParamType = ptUnknown
        Size = 1
      end>
    object qryEmpresaCDEMPRESA: TADOIBStringField
      FieldName = 'CDEMPRESA'
      DisplayLabel = 'Código'
      Size = 2
      Required = True
      Visible = True
    end
    object qryEmpresaNMEMPRESA: TADOIBStringField
      FieldName = 'NMEMPRESA'
      DisplayLabel = 'Nome'
      Size = 40
      Required = False
      Visible = True
    end
  end
  object qryInscrEstad: TADOIBQuery
    Active = False
    ADOConnection = dtmDBGeral.adcGeral
    DataBase = dtmDBGeral.dtbGeral
    Transaction = dtmDBGeral.ibtGeral
    ADOLockType = ltReadOnly
    ADOCursorLocation = clUseClient
    ADOCursorType = ctKeyset
    ADOCacheSize = 1
    ADOMaxRecords = 0
    ADOMarshalOptions = moMarshalAll
    ADOPrepared = False
    ADOEnableBCD = False
    ADOFiltered = False
    ADOExecuteOptions = []
    Constraints = <>
    CachedUpdates = False
    AutoCalcFields = True
    ObjectView = False
    ParamCheck = True
    DataSource = dtsInscricao
    SQL.Strings = (
      'SELECT CDEMPRESA, CDINSCESTA'
      'FROM INSCRESTAD'
      'WHERE CDEMPRESA   = :P_EMPRESA AND'
      '      (CDINSCESTA = :P_INSCESTA OR :P_INSCESTA = ''T'')'
      'ORDER BY CDINSCESTA')
    ParamData = <
      item
        DataType = ftString
        Name = 'P_EMPRESA'
        ParamType = ptUnknown
        Size = 2
      end
      item
        DataType = ftString
        Name = 'P_INSCESTA'
        ParamType = ptUnknown
        Size = 16
      end
      item
        DataType = ftString
        Name = 'P_INSCESTA'
        ParamType = ptUnknown
        Size = 16
      end>
    object qryInscrEstadCDEMPRESA: TADOIBStringField
      FieldName = 'CDEMPRESA'
      DisplayLabel = 'Código'
      Size = 2
      Required = True
      Visible = True
    end
    object qryInscrEstadCDINSCESTA: TADOIBStringField
      FieldName = 'CDINSCESTA'
      DisplayLabel = 'Inscrição Estadual'
      Size = 16
      Required = True
      Visible = True
    end
  end
  object qryInscrMunicip: TADOIBQuery
    Active = False
    ADOConnection = dtmDBGeral.adcGeral
    DataBase = dtmDBGeral.dtbGeral
    Transaction = dtmDBGeral.ibtGeral
    ADOLockType = ltReadOnly
    ADOCursorLocation = clUseClient
    ADOCursorType = ctKeyset
    ADOCacheSize = 1
    ADOMaxRecords = 0
    ADOMarshalOptions = moMarshalAll
    ADOPrepared = False
    ADOEnableBCD = False
    ADOFiltered = False
    ADOExecuteOptions = []
    Constraints = <>
    CachedUpdates = False
    AutoCalcFields = True
    ObjectView = False
    ParamCheck = True
    DataSource = dtsInscMunicip
    SQL.Strings = (
      'SELECT CDEMPRESA, CDINSCMUNI'
      '  FROM INSCRMUNICIP'
      ' WHERE (CDEMPRESA   = :P_EMPRESA) AND'
      '       ((CDINSCMUNI  = :P_INSCMUNI) OR (:P_INSCMUNI = ''T''))'
      ' ORDER BY CDINSCMUNI'
      ' ')
    ParamData = <
      item
        DataType = ftString
        Name = 'P_EMPRESA'
        ParamType = ptUnknown
        Size = 2
      end
      item
        DataType = ftString
        Name = 'P_INSCMUNI'
        ParamType = ptUnknown
        Size = 16
      end
      item
        DataType = ftString
        Name = 'P_INSCMUNI'
        ParamType = ptUnknown
        Size = 16
      end>
    object qryInscrMunicipCDEMPRESA: TADOIBStringField
      FieldName = 'CDEMPRESA'
      DisplayLabel = 'Código'
      Size = 2
      Required = False
      Visible = True
    end
    object qryInscrMunicipCDINSCMUNI: TADOIBStringField
      FieldName = 'CDINSCMUNI'
      DisplayLabel = 'Inscrição Municipal'
      Size = 16
      Required = False
      Visible = True
    end
  end
  object qryVdInscr: TADOIBQuery
    Active = False
    ADOConnection = dtmDBGeral.adcGeral
    DataBase = dtmDBGeral.dtbGeral
    Transaction = dtmDBGeral.ibtGeral
    ADOLockType = ltReadOnly
    ADOCursorLocation = clUseClient
    ADOCursorType = ctKeyset
    ADOCacheSize = 1
    ADOMaxRecords = 0
    ADOMarshalOptions = moMarshalAll
    ADOPrepared = False
    ADOEnableBCD = False
    ADOFiltered = False
    ADOExecuteOptions = []
    Constraints = <>
    CachedUpdates = False
    AutoCalcFields = True
    ObjectView = False
    ParamCheck = True
    SQL.Strings = (
      'SELECT CDEMPRESA, CDINSCESTA'
      'FROM INSCRESTAD'
      'WHERE CDEMPRESA   = :P_EMPRESA AND'
      '      CDINSCESTA = :P_INSCESTA'
      'ORDER BY CDINSCESTA'
      ' ')
    ParamData = <
      item
        DataType = ftString
        Name = 'P_EMPRESA'
        ParamType = ptUnknown
        Size = 2
      end
      item
        DataType = ftString
        Name = 'P_INSCESTA'
        ParamType = ptUnknown
        Size = 16
      end>
    object qryVdInscrCDEMPRESA: TADOIBStringField
      FieldName = 'CDEMPRESA'
      Size = 2
      Required = True
      Visible = True
    end
    object qryVdInscrCDINSCESTA: TADOIBStringField
      FieldName = 'CDINSCESTA'
      Size = 16
      Required = True
      Visible = True
    end
  end
  object qryVdInscrM: TADOIBQuery
    Active = False
    ADOConnection = dtmDBGeral.adcGeral
    DataBase = dtmDBGeral.dtbGeral
    Transaction = dtmDBGeral.ibtGeral
    ADOLockType = ltReadOnly
    ADOCursorLocation = clUseClient
    ADOCursorType = ctKeyset
    ADOCacheSize = 1
    ADOMaxRecords = 0
    ADOMarshalOptions = moMarshalAll
    ADOPrepared = False
    ADOEnableBCD = False
    ADOFiltered = False
    ADOExecuteOptions = []
    Constraints = <>
    CachedUpdates = False
    AutoCalcFields = True
    ObjectView = False
    ParamCheck = True
    SQL.Strings = (
      'SELECT CDEMPRESA, CDINSCMUNI'
      'FROM INSCRMUNICIP'
      'WHERE CDEMPRESA   = :P_EMPRESA AND'
      '      CDINSCMUNI = :P_INSCMUNI'
      'ORDER BY CDINSCMUNI')
    ParamData = <
      item
        DataType = ftString
        Name = 'P_EMPRESA'
        ParamType = ptUnknown
        Size = 2
      end
      item
        DataType = ftString
        Name = 'P_INSCMUNI'
        ParamType = ptUnknown
        Size = 16
      end>
  end
  object dtsImposto: TDataSource
    DataSet = qryImposto.Query
  end
  object dtsEmpresa: TDataSource
    DataSet = qryEmpresa.Query
  end
  object dtsInscricao: TDataSource
    DataSet = qryInscrEstad.Query
  end
  object dtsInscMunicip: TDataSource
    DataSet = qryInscrMunicip.Query
  end
end
