#pragma once
// A small report definition the tests write: its title, the nine parameters
// of the screen and a column of the company's row, each on a line of its own,
// and the signers' stamps of a signed term.

#include <QByteArray>
#include <QString>

inline QByteArray TestTermDefinition(const QString &title,
                                     const QString &sql = QStringLiteral(
                                         "SELECT NMEMPRESA FROM EMPRESA WHERE CDEMPRESA = :P_EMPRESA"))
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report code="LVR004" title="%1" format="1">
  <page size="A4" orientation="portrait" unit="mm" margin-left="20" margin-top="20" margin-right="20" margin-bottom="20"/>
  <parameter name="P_IMPOSTO"/>
  <parameter name="P_INSCRICAO"/>
  <parameter name="P_INSCRICAOM"/>
  <parameter name="P_NRORDEM"/>
  <parameter name="P_PAGINICIAL"/>
  <parameter name="P_PAGFINAL"/>
  <parameter name="P_DTABERTURA"/>
  <parameter name="P_DTENCERRA"/>
  <query name="empresa">%2</query>
  <band kind="detail" query="empresa" height="80">
    <text x="0" y="0" width="170" height="8">%1</text>
    <text x="0" y="10" width="170" height="8">Empresa {P_EMPRESA} {empresa.NMEMPRESA}</text>
    <text x="0" y="20" width="170" height="8">Imposto {P_IMPOSTO} IE {P_INSCRICAO} IM {P_INSCRICAOM}</text>
    <text x="0" y="30" width="170" height="8">Ordem {P_NRORDEM} folhas {P_PAGINICIAL} a {P_PAGFINAL}</text>
    <text x="0" y="40" width="170" height="8">De {P_DTABERTURA:dd/MM/yyyy} a {P_DTENCERRA:dd/MM/yyyy}</text>
    <text x="0" y="55" width="80" height="10" font-size="8">{assinatura('representante', '')}</text>
    <text x="90" y="55" width="80" height="10" font-size="8">{assinatura('contador', '')}</text>
  </band>
</report>
)")
        .arg(title.toHtmlEscaped(), sql.toHtmlEscaped())
        .toUtf8();
}
