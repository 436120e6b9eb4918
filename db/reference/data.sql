-- Reference data every database the program makes gets, with or without the
-- demo data: the 27 states (UF) by their abbreviation, whose names the terms
-- print. Plain one-row INSERTs, as in demo/data.sql, for every engine.
-- One statement per ";" at the end of a line, no ";" inside literals.

INSERT INTO UF (SGUF, NMUF) VALUES ('AC', 'Acre');
INSERT INTO UF (SGUF, NMUF) VALUES ('AL', 'Alagoas');
INSERT INTO UF (SGUF, NMUF) VALUES ('AM', 'Amazonas');
INSERT INTO UF (SGUF, NMUF) VALUES ('AP', 'Amapá');
INSERT INTO UF (SGUF, NMUF) VALUES ('BA', 'Bahia');
INSERT INTO UF (SGUF, NMUF) VALUES ('CE', 'Ceará');
INSERT INTO UF (SGUF, NMUF) VALUES ('DF', 'Distrito Federal');
INSERT INTO UF (SGUF, NMUF) VALUES ('ES', 'Espírito Santo');
INSERT INTO UF (SGUF, NMUF) VALUES ('GO', 'Goiás');
INSERT INTO UF (SGUF, NMUF) VALUES ('MA', 'Maranhão');
INSERT INTO UF (SGUF, NMUF) VALUES ('MG', 'Minas Gerais');
INSERT INTO UF (SGUF, NMUF) VALUES ('MS', 'Mato Grosso do Sul');
INSERT INTO UF (SGUF, NMUF) VALUES ('MT', 'Mato Grosso');
INSERT INTO UF (SGUF, NMUF) VALUES ('PA', 'Pará');
INSERT INTO UF (SGUF, NMUF) VALUES ('PB', 'Paraíba');
INSERT INTO UF (SGUF, NMUF) VALUES ('PE', 'Pernambuco');
INSERT INTO UF (SGUF, NMUF) VALUES ('PI', 'Piauí');
INSERT INTO UF (SGUF, NMUF) VALUES ('PR', 'Paraná');
INSERT INTO UF (SGUF, NMUF) VALUES ('RJ', 'Rio de Janeiro');
INSERT INTO UF (SGUF, NMUF) VALUES ('RN', 'Rio Grande do Norte');
INSERT INTO UF (SGUF, NMUF) VALUES ('RO', 'Rondônia');
INSERT INTO UF (SGUF, NMUF) VALUES ('RR', 'Roraima');
INSERT INTO UF (SGUF, NMUF) VALUES ('RS', 'Rio Grande do Sul');
INSERT INTO UF (SGUF, NMUF) VALUES ('SC', 'Santa Catarina');
INSERT INTO UF (SGUF, NMUF) VALUES ('SE', 'Sergipe');
INSERT INTO UF (SGUF, NMUF) VALUES ('SP', 'São Paulo');
INSERT INTO UF (SGUF, NMUF) VALUES ('TO', 'Tocantins');
