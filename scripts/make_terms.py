#!/usr/bin/env python3
"""Writes the opening and closing terms of the fiscal books into reports/LVR004/.

Every term has the same page: the sheet number, the book's name, model and
order number in a frame, the kind of term, the body, the establishment (its
registrations and NIRE each on a line that is left out when there is none),
place and date, and a block for each signer. Only the book, its model, the
kind of term and the registration it names change, so the definitions are
made here from one layout, and the files are committed as they come out.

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

# The book's model as the fiscal rules name it: a fixed one, or one that
# depends on whether the company pays IPI (entries 1 or 1-A, exits 2 or 2-A).
def by_ipi(model):
    return ("ipi", model)


# (file suffix, book, registration, the book's name needs two lines, model)
BOOKS = [
    ("", None, BY_TAX, False, None),
    ("_inventario", "Registro de Inventário", BOTH, False, "7"),
    ("_entradas", "Registro de Entradas", STATE, False, by_ipi("1")),
    ("_saidas", "Registro de Saídas", STATE, False, by_ipi("2")),
    ("_apuracao_icms", "Registro de Apuração do ICMS", STATE, False, "9"),
    ("_apuracao_ipi", "Registro de Apuração do IPI", STATE, False, "8"),
    ("_producao_estoque", "Registro de Controle da Produção e do Estoque", STATE, False, "3"),
    ("_utilizacao_documentos", "Registro de Utilização de Documentos Fiscais e Termos de Ocorrências", STATE, True, "6"),
    ("_servicos_prestados", "Registro de Serviços Prestados", MUNICIPAL, False, None),
    ("_servicos_tomados", "Registro de Serviços Tomados", MUNICIPAL, False, None),
]

# The state's name, or its abbreviation where the UF table lacks it.
COMPANY = """
    SELECT E.NMEMPRESA, E.NRCNPJ, E.DSENDERECO, E.NMBAIRRO, E.NRCEP, E.NMCIDADE,
           COALESCE(U.NMUF, E.SGUF) AS NMUF
      FROM EMPRESA E
      LEFT JOIN UF U ON U.SGUF = E.SGUF
     WHERE E.CDEMPRESA = :P_EMPRESA
  """
TAX = """
    SELECT SGIMPOSTONFE
      FROM IMPOSTONFE
     WHERE CDIMPOSTONFE = :P_IMPOSTO
  """
# Each optional line is a band of its own, printed once for the row its
# query finds: a registration the screen does not give, or a company without
# a NIRE, leaves its line out.
STATE_REGISTRATION = """
    SELECT CDINSCESTA
      FROM INSCRESTAD
     WHERE CDEMPRESA = :P_EMPRESA AND CDINSCESTA = :P_INSCRICAO
  """
MUNICIPAL_REGISTRATION = """
    SELECT CDINSCMUNI
      FROM INSCRMUNICIP
     WHERE CDEMPRESA = :P_EMPRESA AND CDINSCMUNI = :P_INSCRICAOM
  """
NIRE = """
    SELECT NRJUNTACOMERCIAL, DTJUNTACOMERCIAL
      FROM EMPRESA
     WHERE CDEMPRESA = :P_EMPRESA AND TRIM(NRJUNTACOMERCIAL) <> ''
  """
# Cast, or Firebird pads the shorter literal of the CASE with a blank.
def model_query(base):
    return """
    SELECT CASE IDCONTRIBIPI
             WHEN 'S' THEN CAST('MODELO %s' AS VARCHAR(12))
             WHEN 'N' THEN CAST('MODELO %s-A' AS VARCHAR(12))
           END AS DSMODELO
      FROM EMPRESA
     WHERE CDEMPRESA = :P_EMPRESA
  """ % (base, base)
# One row per signer of the role, in their order; a role without a signer
# gives one row of NULLs, whose block is left to be filled in by hand.
def signers(role, columns):
    return """
    SELECT %s
      FROM EMPRESA E
      LEFT JOIN SIGNATARIO S ON S.CDEMPRESA = E.CDEMPRESA AND S.IDPAPEL = '%s'
     WHERE E.CDEMPRESA = :P_EMPRESA
     ORDER BY S.NRSEQUENCIA
  """ % (", ".join("S." + c for c in columns), role)
REPRESENTATIVES = signers("R", ["NMSIGNATARIO", "NRCPF", "DSCARGO"])
ACCOUNTANTS = signers("C", ["NMSIGNATARIO", "NRCPF", "NRCRC", "SGUFCRC"])

# A no-break space keeps "nº" on the line of its number.
NO = "nº\u00a0"
COUNT = "folhas(P_PAGINICIAL, P_PAGFINAL)"
# "1 (uma) folha, numerada", "251 (duzentas e cinquenta e uma) folhas, numeradas"
SHEETS = ("Contém este livro {%s} ({extenso(%s)}) {plural(%s, 'folha', 'folhas')}, "
          "{plural(%s, 'numerada', 'numeradas')} do " % (COUNT, COUNT, COUNT, COUNT)
          + NO + "{numero(P_PAGINICIAL)} ao " + NO + "{numero(P_PAGFINAL)}, ")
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


# The registration lines of a book: (label, query name, statement, column).
def registrations(kind):
    state = ("Inscrição Estadual:", "inscricao", STATE_REGISTRATION, "CDINSCESTA")
    municipal = ("Inscrição Municipal:", "inscricaom", MUNICIPAL_REGISTRATION, "CDINSCMUNI")
    if kind == STATE:
        return [state]
    if kind == MUNICIPAL:
        return [municipal]
    # the inventory register names both; the general term the one the tax
    # uses, as the screen empties the other
    return [state, municipal]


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


def line(x1, y1, x2, y2, width=None):
    extra = "" if width is None else ' width="%s"' % num(width)
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (num(x1), num(y1), num(x2), num(y2), extra)


def rect(x, y, width, height, line_width):
    return '<rect x="%s" y="%s" width="%s" height="%s" line-width="%s"/>' % (
        num(x), num(y), num(width), num(height), num(line_width))


WIDTH = 165  # A4 less the margins
ROW = 6.5    # a line of the establishment


def heading(closing, book, two_lines, model):
    kind = "TERMO DE ENCERRAMENTO" if closing else "TERMO DE ABERTURA"
    sheet = "P_PAGFINAL" if closing else "P_PAGINICIAL"
    name = "LIVRO FISCAL – {imposto.SGIMPOSTONFE}" if book is None else book.upper()
    items = [
        text(0, 44, WIDTH, 9, kind, size=18, bold=True, align="center"),
        text(0, 0, WIDTH, 6, "Folha nº {numero(%s)}" % sheet, size=10, align="right"),
        rect(0, 10, WIDTH, 28, 0.4),
    ]
    if model is None:
        items.append(text(6, 16, WIDTH - 12, 7, name, size=14, bold=True, align="center"))
    else:
        items.append(text(6, 11.5 if two_lines else 13, WIDTH - 12, 13 if two_lines else 7, name, size=14, bold=True,
                          align="center"))
        shown = "{livro.DSMODELO}" if isinstance(model, tuple) else "MODELO %s" % model
        items.append(text(6, 24.5 if two_lines else 21, WIDTH - 12, 5, shown, size=11, align="center"))
    items.append(text(6, 30.5 if model is not None and two_lines else 28.5, WIDTH - 12, 6,
                      "Nº DE ORDEM {numero(P_NRORDEM)}", size=12, bold=True, align="center"))
    return items


# The room of the body: its lines, and one more for a longer number in words.
def body_height(closing, kind):
    return 36 if closing and kind == BOTH else 22


def row(y, label, value):
    return [text(0, y, 45, 6, label, size=11, bold=True), text(45, y, WIDTH - 45, 6, value, size=11)]


def establishment(closing, kind):
    rows = [("Nome (razão social):", "{empresa.NMEMPRESA}"),
            ("CNPJ:", "{empresa.NRCNPJ}"),
            ("Endereço:", "{empresa.DSENDERECO}"),
            ("Bairro:", "{empresa.NMBAIRRO}"),
            ("CEP:", "{empresa.NRCEP}"),
            ("Município:", "{empresa.NMCIDADE}"),
            ("Estado:", "{empresa.NMUF}")]
    y = body_height(closing, kind)
    items = [text(0, 0, WIDTH, y, body(closing, kind), size=12, align="justify")]
    y += 3
    for label, value in rows:
        items += row(y, label, value)
        y += ROW
    return items, y


# A field of a signer's block: its label, the value on a line, so that an
# unknown one is written in by hand.
def field(x, y, label_width, width, label, value):
    return [text(x, y, label_width, 4.5, label, size=9),
            text(x + label_width, y, width - label_width, 4.5, value, size=9),
            line(x + label_width, y + 4, x + width, y + 4, 0.2)]


# A signer's block: the line to sign on (with room above it), the role, and
# the signer's name and numbers. One block per signer, so that each can be
# told apart on the page. A term signed digitally has the signer's stamp
# where the hand would sign, in the block of the signer's CPF.
SIGN_LEFT, SIGN_WIDTH, SIGN_HEIGHT = 30, 105, 28


def signer_block(query, signer, role, last_row):
    left, width = SIGN_LEFT, SIGN_WIDTH
    items = [text(left, 0, width, 8, "{assinatura('%s', %s.NRCPF)}" % (signer, query), size=8, align="center"),
             line(left, 8, left + width, 8),
             text(left, 9, width, 4.5, role, size=9, align="center")]
    items += field(left, 13.5, 14, width, "Nome:", "{%s.NMSIGNATARIO}" % query)
    items += field(left, 18, 14, width, "CPF:", "{%s.NRCPF}" % query)
    items += last_row
    return items


def signature_bands():
    representative = signer_block("representante", "representante", "Contribuinte ou seu representante legal",
                                  field(SIGN_LEFT, 22.5, 14, SIGN_WIDTH, "Cargo:", "{representante.DSCARGO}"))
    crc_width = 70
    accountant = signer_block("contabilista", "contador", "Contabilista",
                              field(SIGN_LEFT, 22.5, 14, crc_width, "CRC:", "{contabilista.NRCRC}")
                              + field(SIGN_LEFT + crc_width + 3, 22.5, 8, SIGN_WIDTH - crc_width - 3, "UF:",
                                      "{contabilista.SGUFCRC}"))
    return [("representante", representative), ("contabilista", accountant)]


def used(items, queries):
    """The parameters the texts name that no statement does, in the screen's order."""
    texts = " ".join(items)
    return [p for p in PARAMETERS if re.search(r"\b%s\b" % p, texts) and not any(":" + p in q for _, q in queries)]


def band(kind, height, items, query=None):
    out = ['  <band kind="%s"%s height="%s">' % (kind, ' query="%s"' % query if query else "", num(height))]
    out += ["    " + item for item in items]
    out.append("  </band>")
    return out


def definition(closing, book, kind, two_lines, model):
    title = ("Termo de Encerramento" if closing else "Termo de Abertura") + ("" if book is None else " (%s)" % book)
    queries = []
    if isinstance(model, tuple):
        queries.append(("livro", model_query(model[1])))
    if kind == BY_TAX:
        queries.append(("imposto", TAX))
    queries.append(("empresa", COMPANY))
    top = heading(closing, book, two_lines, model)
    firm, firm_height = establishment(closing, kind)
    # (query, its statement, the band's items)
    lines = [(name, sql, row(0, label, "{%s.%s}" % (name, column))) for label, name, sql, column in registrations(kind)]
    lines.append(("junta", NIRE, row(0, "NIRE:", "{junta.NRJUNTACOMERCIAL}{junta.DTJUNTACOMERCIAL:', registrado em' dd/MM/yyyy}")))
    date = "P_DTENCERRA" if closing else "P_DTABERTURA"
    place = [text(0, 8, WIDTH, 6, "{empresa.NMCIDADE}, {data_extenso(%s)}." % date, size=12, align="right")]
    queries += [(name, sql) for name, sql, _ in lines]
    queries += [("representante", REPRESENTATIVES), ("contabilista", ACCOUNTANTS)]
    every = top + firm + place + [i for _, _, items in lines for i in items] + [i for _, items in signature_bands() for i in items]
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Made by scripts/make_terms.py: change the script and run it again. -->",
           '<report code="LVR004" title=%s format="1">' % quoteattr(title),
           '  <page size="A4" orientation="portrait" unit="mm" margin-left="25" margin-top="25" margin-right="20" margin-bottom="20"/>']
    out += ['  <parameter name="%s"/>' % p for p in used(every, queries)]
    out += ['  <query name="%s">%s</query>' % (name, escape(sql)) for name, sql in queries]
    out += band("title", 56, top)
    out += band("detail", firm_height, firm, "empresa")
    for name, _, items in lines:
        out += band("detail", ROW, items, name)
    out += band("detail", 16, place, "empresa")
    for name, items in signature_bands():
        out += band("detail", SIGN_HEIGHT, items, name)
    out.append("</report>")
    return "\n".join(out) + "\n"


def terms():
    for suffix, book, kind, two_lines, model in BOOKS:
        for closing in (False, True):
            name = ("termo_encerramento" if closing else "termo_abertura") + suffix + ".xml"
            yield name, definition(closing, book, kind, two_lines, model)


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
