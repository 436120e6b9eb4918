#!/usr/bin/env python3
"""Writes the opening and closing terms of the fiscal books into reports/LVR004/.

Every term has the same page: the sheet number, the book's name and order
number in a frame, the kind of term, the body, the establishment, place and
date, and the signatures. Only the book, the kind of term and the
registration it names change, so the definitions are made here from one
layout, and the files are committed as they come out.

    scripts/make_terms.py           writes the definitions
    scripts/make_terms.py --check   writes nothing; exits 1 naming every
                                    definition that differs from what it makes
"""

import argparse
import pathlib
import re
import sys
from xml.sax.saxutils import escape, quoteattr

FOLDER = pathlib.Path(__file__).resolve().parent.parent / "reports" / "LVR004"

# The screen's report parameters, in its order: declared in this order too.
PARAMETERS = ["P_EMPRESA", "P_IMPOSTO", "P_INSCRICAO", "P_INSCRICAOM", "P_NRORDEM",
              "P_PAGINICIAL", "P_PAGFINAL", "P_DTABERTURA", "P_DTENCERRA"]

STATE = "state"          # Inscrição Estadual
MUNICIPAL = "municipal"  # Inscrição Municipal
BOTH = "both"            # the inventory register names both
BY_TAX = "by tax"        # the general term: the registration the tax uses

# (file suffix, book, registration, the book's name needs two lines)
BOOKS = [
    ("", None, BY_TAX, False),
    ("_inventario", "Registro de Inventário", BOTH, False),
    ("_entradas", "Registro de Entradas", STATE, False),
    ("_saidas", "Registro de Saídas", STATE, False),
    ("_apuracao_icms", "Registro de Apuração do ICMS", STATE, False),
    ("_apuracao_ipi", "Registro de Apuração do IPI", STATE, False),
    ("_producao_estoque", "Registro de Controle da Produção e do Estoque", STATE, False),
    ("_utilizacao_documentos", "Registro de Utilização de Documentos Fiscais e Termos de Ocorrências", STATE, True),
    ("_servicos_prestados", "Registro de Serviços Prestados", MUNICIPAL, False),
    ("_servicos_tomados", "Registro de Serviços Tomados", MUNICIPAL, False),
]

COMPANY = """
    SELECT E.NMEMPRESA, E.NRCNPJ, E.DSENDERECO, E.NMBAIRRO, E.NRCEP, E.NMCIDADE, U.NMUF
      FROM EMPRESA E
      LEFT JOIN UF U ON U.SGUF = E.SGUF
     WHERE E.CDEMPRESA = :P_EMPRESA
  """
# Cast, or Firebird pads the shorter literal of the CASE with a blank.
TAX = """
    SELECT SGIMPOSTONFE,
           CASE IDORGARRECADNFE
             WHEN 'M' THEN CAST('Inscrição Municipal' AS VARCHAR(20))
             ELSE CAST('Inscrição Estadual' AS VARCHAR(20))
           END AS DSINSCRICAO
      FROM IMPOSTONFE
     WHERE CDIMPOSTONFE = :P_IMPOSTO
  """

# A no-break space keeps "nº" on the line of its number.
NO = "nº\u00a0"
SHEETS = ("Contém este livro {folhas(P_PAGINICIAL, P_PAGFINAL)} ({extenso(folhas(P_PAGINICIAL, P_PAGFINAL))}) folhas, "
          "numeradas do " + NO + "{numero(P_PAGINICIAL)} ao " + NO + "{numero(P_PAGFINAL)}, ")
OWN = "para o lançamento das operações próprias do estabelecimento do contribuinte abaixo identificado"
PERIOD = "no período de {P_DTABERTURA:dd/MM/yyyy} a {P_DTENCERRA:dd/MM/yyyy}"
INVENTORY = ("Nele está escriturado o inventário das mercadorias, matérias-primas, produtos intermediários, "
             "materiais de embalagem, produtos em elaboração e produtos acabados existentes no "
             "estabelecimento em {P_DTENCERRA:dd/MM/yyyy}.")


def body(closing, kind):
    if not closing:
        return SHEETS + "e servirá " + OWN + ":"
    if kind == BOTH:
        return SHEETS + "e serviu, " + PERIOD + ", " + OWN + ". " + INVENTORY
    return SHEETS + "e serviu, " + PERIOD + ", " + OWN + ":"


def registrations(kind):
    if kind == STATE:
        return [("Inscrição Estadual:", "{P_INSCRICAO}")]
    if kind == MUNICIPAL:
        return [("Inscrição Municipal:", "{P_INSCRICAOM}")]
    if kind == BOTH:
        return [("Inscrição Estadual:", "{P_INSCRICAO}"), ("Inscrição Municipal:", "{P_INSCRICAOM}")]
    # The screen empties the registration the tax does not use.
    return [("{imposto.DSINSCRICAO}:", "{P_INSCRICAO}{P_INSCRICAOM}")]


def num(value):
    return ("%.1f" % value).rstrip("0").rstrip(".")


def text(x, y, width, height, content, size=None, bold=False, align=None):
    attrs = [("x", num(x)), ("y", num(y)), ("width", num(width)), ("height", num(height))]
    if size is not None:
        attrs.append(("font-size", num(size)))
    if bold:
        attrs.append(("bold", "true"))
    if align:
        attrs.append(("align", align))
    # The no-break space written so that it shows in the file.
    return "<text %s>%s</text>" % (" ".join("%s=%s" % (k, quoteattr(v)) for k, v in attrs),
                                   escape(content).replace("\u00a0", "&#160;"))


def line(x1, y1, x2, y2):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"/>' % (num(x1), num(y1), num(x2), num(y2))


def rect(x, y, width, height, line_width):
    return '<rect x="%s" y="%s" width="%s" height="%s" line-width="%s"/>' % (
        num(x), num(y), num(width), num(height), num(line_width))


WIDTH = 165  # A4 less the margins


def heading(closing, book, two_lines):
    kind = "TERMO DE ENCERRAMENTO" if closing else "TERMO DE ABERTURA"
    sheet = "P_PAGFINAL" if closing else "P_PAGINICIAL"
    name = "LIVRO FISCAL – {imposto.SGIMPOSTONFE}" if book is None else book.upper()
    return [
        text(0, 48, WIDTH, 9, kind, size=18, bold=True, align="center"),
        text(0, 0, WIDTH, 6, "Folha nº {numero(%s)}" % sheet, size=10, align="right"),
        rect(0, 10, WIDTH, 28, 0.4),
        text(6, 13 if two_lines else 16, WIDTH - 12, 13, name, size=14, bold=True, align="center"),
        text(6, 28.5, WIDTH - 12, 6, "Nº DE ORDEM {numero(P_NRORDEM)}", size=12, bold=True, align="center"),
    ]


# The room of the body: its lines, and one more for a longer number in words.
def body_height(closing, kind):
    return 36 if closing and kind == BOTH else 22


def detail(closing, kind):
    rows = [("Nome (razão social):", "{empresa.NMEMPRESA}"),
            ("Endereço:", "{empresa.DSENDERECO}"),
            ("Bairro:", "{empresa.NMBAIRRO}"),
            ("CEP:", "{empresa.NRCEP}"),
            ("Município:", "{empresa.NMCIDADE}"),
            ("Estado:", "{empresa.NMUF}")]
    rows += registrations(kind)
    rows.append(("CNPJ:", "{empresa.NRCNPJ}"))
    date = "P_DTENCERRA" if closing else "P_DTABERTURA"
    y = body_height(closing, kind)
    items = [text(0, 0, WIDTH, y, body(closing, kind), size=12, align="justify")]
    y += 4
    for label, value in rows:
        items.append(text(0, y, 45, 6, label, size=11, bold=True))
        items.append(text(45, y, WIDTH - 45, 6, value, size=11))
        y += 7.5
    y += 10
    items.append(text(0, y, WIDTH, 6, "{empresa.NMCIDADE}, {data_extenso(%s)}." % date, size=12, align="right"))
    # The signatures: the taxpayer on the left, with its name below (room
    # for two lines); the accountant on the right, whose name and CRC are
    # written in by hand. A term signed digitally has each signer's stamp
    # where the hand would sign.
    y += 34
    left, right, half = 0, 90, 75
    items += [
        text(left, y - 10, half, 9, "{assinatura('representante')}", size=8, align="center"),
        text(right, y - 10, half, 9, "{assinatura('contador')}", size=8, align="center"),
        line(left, y, left + half, y),
        text(left, y + 2, half, 5, "Contribuinte ou seu representante legal", size=9, align="center"),
        text(left, y + 7, half, 9, "{empresa.NMEMPRESA}", size=9, align="center"),
        line(right, y, right + half, y),
        text(right, y + 2, half, 5, "Contabilista", size=9, align="center"),
        text(right, y + 9, 12, 5, "Nome:", size=9),
        line(right + 12, y + 13, right + half, y + 13),
        text(right, y + 17, 12, 5, "CRC:", size=9),
        line(right + 12, y + 21, right + half, y + 21),
    ]
    return items, y + 22


def used(items, queries):
    """The parameters the texts name that no statement does, in the screen's order."""
    texts = " ".join(items)
    return [p for p in PARAMETERS if re.search(r"\b%s\b" % p, texts) and not any(":" + p in q for _, q in queries)]


def definition(closing, book, kind, two_lines):
    title = ("Termo de Encerramento" if closing else "Termo de Abertura") + ("" if book is None else " (%s)" % book)
    queries = [("empresa", COMPANY)] + ([("imposto", TAX)] if kind == BY_TAX else [])
    top = heading(closing, book, two_lines)
    rest, height = detail(closing, kind)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Made by scripts/make_terms.py: change the script and run it again. -->",
           '<report code="LVR004" title=%s format="1">' % quoteattr(title),
           '  <page size="A4" orientation="portrait" unit="mm" margin-left="25" margin-top="25" margin-right="20" margin-bottom="20"/>']
    out += ['  <parameter name="%s"/>' % p for p in used(top + rest, queries)]
    out += ['  <query name="%s">%s</query>' % (name, escape(sql)) for name, sql in queries]
    out.append('  <band kind="title" height="62">')
    out += ["    " + item for item in top]
    out.append("  </band>")
    out.append('  <band kind="detail" query="empresa" height="%s">' % num(height))
    out += ["    " + item for item in rest]
    out.append("  </band>")
    out.append("</report>")
    return "\n".join(out) + "\n"


def terms():
    for suffix, book, kind, two_lines in BOOKS:
        for closing in (False, True):
            name = ("termo_encerramento" if closing else "termo_abertura") + suffix + ".xml"
            yield name, definition(closing, book, kind, two_lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = parser.parse_args()
    made = dict(terms())
    if args.check:
        present = {p.name for p in FOLDER.glob("*.xml")}
        faults = ["%s: differs from what scripts/make_terms.py makes" % name
                  for name, content in made.items()
                  if name not in present or (FOLDER / name).read_text(encoding="utf-8") != content]
        faults += ["%s: not made by scripts/make_terms.py" % name for name in sorted(present - made.keys())]
        for fault in faults:
            print(fault, file=sys.stderr)
        return 1 if faults else 0
    for name, content in made.items():
        (FOLDER / name).write_text(content, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
