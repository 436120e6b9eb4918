inherited frmExterno: TfrmExterno
  Caption = 'Tela externa'
  Visible = True
  inherited panMenu: TPanel
    inherited lblCodTela: TLabel
      Caption = 'EXT00100'
    end
  end
  inherited grbDadosRel: TGroupBox
    object lblAviso: TLabel
      Left = 6
      Top = 60
      Caption = 'Pacote construído fora da árvore'
    end
  end
end
