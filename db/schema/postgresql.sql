-- Tables the fiscal book terms read, for PostgreSQL (also through psqlODBC).
-- One statement per ";" at the end of a line, no ";" inside literals: the
-- program and the scripts split the file there.
-- Every text is VARCHAR, the codes too: CHAR comes back padded with blanks
-- from PostgreSQL, and from Qt's Firebird driver, in a UTF8 database, padded
-- to four times its width ("01" read as "01" and six blanks).

CREATE TABLE IMPOSTONFE (
  CDIMPOSTONFE    VARCHAR(2) NOT NULL,
  SGIMPOSTONFE    VARCHAR(10),
  IDORGARRECADNFE VARCHAR(1),
  CONSTRAINT PK_IMPOSTONFE PRIMARY KEY (CDIMPOSTONFE)
);

CREATE TABLE IMPOSTO (
  CDIMPOSTO    VARCHAR(3) NOT NULL,
  CDIMPOSTONFE VARCHAR(2),
  DSIMPOSTO    VARCHAR(40),
  CONSTRAINT PK_IMPOSTO PRIMARY KEY (CDIMPOSTO),
  CONSTRAINT FK_IMPOSTO_IMPOSTONFE FOREIGN KEY (CDIMPOSTONFE) REFERENCES IMPOSTONFE (CDIMPOSTONFE)
);

-- The tax lookup asks only whether some IMPOSTO row refers to the tax.
CREATE INDEX IX_IMPOSTO_CDIMPOSTONFE ON IMPOSTO (CDIMPOSTONFE);

-- The states by their abbreviation: a fiscal term prints the name. Its rows
-- are reference data (db/reference/data.sql), which every database gets.
CREATE TABLE UF (
  SGUF VARCHAR(2)  NOT NULL,
  NMUF VARCHAR(30),
  CONSTRAINT PK_UF PRIMARY KEY (SGUF)
);

-- NRJUNTACOMERCIAL and DTJUNTACOMERCIAL: the company's registration at the
-- Junta Comercial (NIRE) and its date. IDCONTRIBIPI: 'S' when the company
-- pays IPI, whose books of entries and exits are models 1 and 2 ('N': 1-A
-- and 2-A).
CREATE TABLE EMPRESA (
  CDEMPRESA        VARCHAR(2) NOT NULL,
  NMEMPRESA        VARCHAR(40),
  NRCNPJ           VARCHAR(18),
  DSENDERECO       VARCHAR(60),
  NMBAIRRO         VARCHAR(30),
  NMCIDADE         VARCHAR(40),
  SGUF             VARCHAR(2),
  NRCEP            VARCHAR(9),
  NRJUNTACOMERCIAL VARCHAR(20),
  DTJUNTACOMERCIAL DATE,
  IDCONTRIBIPI     VARCHAR(1),
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CDEMPRESA),
  CONSTRAINT FK_EMPRESA_UF FOREIGN KEY (SGUF) REFERENCES UF (SGUF)
);

-- Who signs a company's terms, each in a block of their own: its
-- representatives (IDPAPEL 'R': name, CPF, role) and its accountant ('C':
-- name, CPF, CRC number and the state of the CRC), in NRSEQUENCIA order.
CREATE TABLE SIGNATARIO (
  CDEMPRESA    VARCHAR(2)  NOT NULL,
  NRSEQUENCIA  INTEGER     NOT NULL,
  IDPAPEL      VARCHAR(1)  NOT NULL,
  NMSIGNATARIO VARCHAR(60) NOT NULL,
  NRCPF        VARCHAR(14),
  DSCARGO      VARCHAR(40),
  NRCRC        VARCHAR(20),
  SGUFCRC      VARCHAR(2),
  CONSTRAINT PK_SIGNATARIO PRIMARY KEY (CDEMPRESA, NRSEQUENCIA),
  CONSTRAINT FK_SIGNATARIO_EMPRESA FOREIGN KEY (CDEMPRESA) REFERENCES EMPRESA (CDEMPRESA),
  CONSTRAINT FK_SIGNATARIO_UF FOREIGN KEY (SGUFCRC) REFERENCES UF (SGUF)
);

-- The primary key (company first) also serves the per-company lists.
CREATE TABLE INSCRESTAD (
  CDEMPRESA  VARCHAR(2)  NOT NULL,
  CDINSCESTA VARCHAR(16) NOT NULL,
  CONSTRAINT PK_INSCRESTAD PRIMARY KEY (CDEMPRESA, CDINSCESTA),
  CONSTRAINT FK_INSCRESTAD_EMPRESA FOREIGN KEY (CDEMPRESA) REFERENCES EMPRESA (CDEMPRESA)
);

-- The columns may be NULL, so a unique index instead of a primary key.
CREATE TABLE INSCRMUNICIP (
  CDEMPRESA  VARCHAR(2),
  CDINSCMUNI VARCHAR(16),
  CONSTRAINT FK_INSCRMUNICIP_EMPRESA FOREIGN KEY (CDEMPRESA) REFERENCES EMPRESA (CDEMPRESA)
);

CREATE UNIQUE INDEX UX_INSCRMUNICIP ON INSCRMUNICIP (CDEMPRESA, CDINSCMUNI);
