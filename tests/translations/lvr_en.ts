<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Another language is a file: a few of the program's texts in English. -->
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>Exception</name>
    <message>
        <source>Operação interrompida</source>
        <translation>Operation aborted</translation>
    </message>
</context>
<context>
    <name>HostOptions</name>
    <message>
        <source>o diretório de relatórios não existe: %1</source>
        <translation>there is no report folder %1</translation>
    </message>
</context>
</TS>
