<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="pt_BR">
<context>
    <name>BatchProgress</name>
    <message>
        <source>%1 termo(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 termos/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>faltam %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>em %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>calculando...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Connection</name>
    <message>
        <source>o banco de dados não respondeu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o banco de dados não tem %1, que esta versão do programa lê; o comando lvr --upgrade-database %2 acrescenta o que falta sem mudar o que ele tem.
(%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro do banco de dados %1 (%2) em %3:
%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível conectar ao banco de dados %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o driver %1 do Qt não está instalado (pacote %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O banco de dados não está conectado.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <source>máscara não suportada &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>imagem não encontrada &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>o campo %1 passa de %2 caracteres, mais do que qualquer campo da tela: &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a linha tem mais de %1 campos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>as aspas abertas na linha %1 não foram fechadas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>há texto depois das aspas que fecham um campo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Data</name>
    <message>
        <source>Parâmetro &apos;%1&apos; não encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: campo &apos;%2&apos; não encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: campo &apos;%2&apos; não encontrado no resultado da consulta.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DatabaseCreation</name>
    <message>
        <source>O roteiro %1 não está no programa.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível criar o banco de dados %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o driver %1 do Qt não está instalado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dados de referência</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dados de demonstração</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o caminho é um link simbólico para %1%2; o banco não é criado através de um link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, que não existe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o caminho é uma pasta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo já existe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não foi possível criar a pasta %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não foi possível gravar o arquivo: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use um nome de banco feito de letras sem acento, algarismos e &apos;_&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o banco já existe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o caminho e o usuário não podem conter aspas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a biblioteca cliente do Firebird (libfbclient2) não está instalada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pela ODBC, só bancos PostgreSQL e SQLite são preparados.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o banco já tem as tabelas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não há esquema para este tipo de banco de dados.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>atualização do banco de dados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível atualizar o banco de dados %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, no comando
%2
%3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DatabaseTarget</name>
    <message>
        <source>a variável de ambiente ISC_PASSWORD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a variável de ambiente PGPASSWORD ou o arquivo ~/.pgpass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a variável de ambiente do banco (PGPASSWORD, no PostgreSQL) ou a configuração da fonte de dados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a variável de ambiente do banco (PGPASSWORD ou ISC_PASSWORD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A senha não pode ser dada no endereço do banco de dados. Use %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falta o usuário antes de &apos;@&apos; em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Endereço de servidor inválido em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falta o servidor em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome de servidor inválido em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Porta inválida em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falta o arquivo do banco de dados em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O caminho de um banco Firebird local não pode conter &apos;:&apos; (&apos;%1&apos;); para um servidor, use firebird://servidor/caminho.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O nome do arquivo do banco de dados não pode terminar em branco (&apos;%1&apos;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum banco de dados informado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O endereço do banco de dados contém caracteres de controle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falta o banco de dados em &apos;%1&apos; (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome de banco de dados inválido em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falta o banco de dados em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falta a fonte de dados ODBC em &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo de banco de dados desconhecido em &apos;%1&apos;. Use um arquivo SQLite, postgresql://, firebird:// ou odbc:.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>postgresql://usuario@servidor:porta/banco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>firebird://usuario@servidor:porta/caminho</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>é um link simbólico para %1, que não existe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>é uma pasta, não um arquivo de banco de dados.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo não existe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não é um arquivo comum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo está vazio: não é um banco de dados SQLite.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo aberto somente para leitura, só leituras autorizadas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o driver SQLite do Qt não deu acesso à conexão para torná-la somente de leitura.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo não é um banco de dados SQLite.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cada comando preparado pelo servidor, um só por vez, numa transação somente de leitura desfeita ao fim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o driver PostgreSQL do Qt não deu acesso à conexão.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cada comando numa transação somente de leitura da biblioteca cliente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sem a biblioteca cliente do Firebird (libfbclient2) as consultas não podem ser somente de leitura.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a conexão Firebird não permite leituras somente de leitura.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cada comando numa transação somente de leitura, desfeita ao fim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>só consultas, cada uma numa transação desfeita ao fim, e acesso somente de leitura pedido ao driver ODBC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o banco de dados não respondeu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>defina ISC_USER e ISC_PASSWORD no ambiente.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o driver ODBC do SQLite deixa uma consulta carregar código no programa (load_extension); abra o arquivo SQLite diretamente: --database CAMINHO (ou DRIVER={SQLite3};DATABASE=CAMINHO;, que o programa abre assim).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventGuard</name>
    <message>
        <source>erro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro desconhecido.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Operação interrompida</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversão de tipo inválida</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirebirdClient</name>
    <message>
        <source>uma consulta não pode mudar variáveis da sessão (RDB$SET_CONTEXT).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>só consultas (SELECT) podem ser executadas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o comando não foi preparado.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormParser</name>
    <message>
        <source>texto depois do &apos;end&apos; final</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aninhamento profundo demais (mais de %1 níveis)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nome esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;object&apos; ou &apos;inherited&apos; esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;end&apos; de &apos;%1&apos; esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;)&apos; esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;item&apos; ou &apos;&gt;&apos; esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;end&apos; do item esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>valor esperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>número inválido</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>texto sem aspa de fechamento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>código de caractere inválido</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não foi possível ler a definição: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormReader</name>
    <message>
        <source>cor desconhecida %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a primeira definição de um formulário começa com &apos;object&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a definição de uma classe derivada começa com &apos;inherited&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a classe &apos;%1&apos; não é a do formulário (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>componente herdado &apos;%1&apos; não existe na classe base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o componente &apos;%1&apos; é um %2, não um %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>classe desconhecida &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nome de componente repetido &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o controle &apos;%1&apos; precisa de um controle como pai</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>propriedade desconhecida &apos;%1&apos; em %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a propriedade só pode ser lida</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>valor %1 inválido para %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tipo de propriedade sem leitura: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>componente desconhecido &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; é um %2; %3 pede um %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o componente &apos;%1&apos; que %2 declara não está na definição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o componente &apos;%1&apos; é um %2; %3 o declara %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Ajuda — %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostDatabase</name>
    <message>
        <source>Cria um banco de dados com as tabelas e os dados de demonstração, ou acrescenta a um banco o que esta versão do programa lê.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cria o banco DESTINO: um arquivo SQLite, postgresql://usuario@servidor:porta/banco, firebird://usuario@servidor:porta/caminho ou odbc:FONTE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DESTINO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cria só as tabelas, sem os dados de demonstração.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acrescenta ao banco DESTINO as tabelas e colunas que lhe faltam e os estados, sem mudar nada do que ele tem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>argumento inesperado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use --create-database DESTINO [--no-demo-data] ou --upgrade-database DESTINO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O banco de dados %1 já tem tudo o que o programa lê.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banco de dados atualizado: %1; acrescentado: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banco de dados criado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o destino &apos;%1&apos; parece uma opção; um arquivo com esse nome se escreve ./%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostOptions</name>
    <message>
        <source>Livros Fiscais: abre as telas dos pacotes instalados.
Termos sem janela: lvr --terms [LISTA.csv] [--COLUNA VALOR...] --output-dir PASTA | --output-pdf ARQUIVO | --printer NOME
Assinaturas de um PDF: lvr --verificar ARQUIVO.pdf [--raizes PASTA]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diretório dos pacotes de telas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diretório das definições de relatórios.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diretório das páginas de ajuda.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banco de dados a usar: um arquivo SQLite (o padrão é o de demonstração na pasta de dados do usuário), postgresql://usuario@servidor:porta/banco, firebird://usuario@servidor:porta/caminho, odbc:FONTE ou DRIVER={...};... (senhas só pelo ambiente: PGPASSWORD, ISC_PASSWORD).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>banco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cria e preenche o banco DESTINO (mesmas formas de --database) e sai.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DESTINO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --create-database: cria só as tabelas, sem os dados de demonstração.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acrescenta ao banco DESTINO o que esta versão do programa lê e lhe falta (tabelas, colunas, os estados), sem mudar o que ele tem, e sai.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abre a tela do pacote NOME ao iniciar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biblioteca PKCS#11 do token ou cartão dos certificados A3 (pode repetir).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>biblioteca</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifica as assinaturas do PDF e sai: 0 se todas são válidas, 1 se alguma não é, 2 se não se pôde ler.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARQUIVO.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --verificar: certificados raiz confiáveis nesta pasta, além dos do sistema (pode repetir).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pasta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LISTA.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --terms: a lista de termos (&quot;-&quot; lê a entrada padrão).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[LISTA.csv]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a opção --no-demo-data só vale com --create-database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--verificar verifica um PDF só: tire --terms, --open e os outros argumentos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a opção --raizes só vale com --verificar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--terms não abre telas: tire --open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>argumento inesperado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a opção --%1 só vale com --terms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o diretório de pacotes não existe: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o diretório de relatórios não existe: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Livros Fiscais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Telas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Janela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ajuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pronto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(nenhum pacote em %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cascata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Lado a lado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(nenhuma página de ajuda em %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sobre...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Livros Fiscais
Termo de abertura e de encerramento de livros fiscais.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>tecla desconhecida &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Nss</name>
    <message>
        <source>Não foi possível criar a pasta dos certificados da sessão em %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível iniciar a biblioteca de certificados (NSS): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível proteger a base de certificados da sessão: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível abrir a base de certificados da sessão: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A biblioteca de certificados já foi encerrada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erro desconhecido</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível calcular o resumo SHA-256: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PackageLoader</name>
    <message>
        <source>Nome de pacote inválido: &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O pacote &apos;%1&apos; não foi encontrado no diretório de pacotes &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível carregar o pacote &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O pacote &apos;%1&apos; não exporta a entrada IniProc.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PdfSigning</name>
    <message>
        <source>Não foi possível assinar: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a assinatura feita pelo NSS não pôde ser lida de volta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nenhum certificado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo não é um PDF completo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o PDF usa referências comprimidas, que esta assinatura não atualiza</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o PDF não tem páginas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o PDF não pôde ser lido (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a assinatura (%1 bytes) não coube no espaço reservado</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PdfSplit</name>
    <message>
        <source>o PDF tem %1 página(s), e não %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o PDF não pôde ser dividido (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PdfVerification</name>
    <message>
        <source>não há raízes confiáveis para comparar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a cadeia do certificado não chega a uma raiz confiável: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>as faixas assinadas (ByteRange) não cobrem o arquivo como uma assinatura deve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o conteúdo da assinatura não é uma estrutura CMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o conteúdo da assinatura não é uma estrutura CMS assinada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a assinatura não tem signatário</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o certificado do signatário não está na assinatura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o resumo da assinatura usa um algoritmo desconhecido</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o documento foi alterado depois da assinatura (o resumo não confere)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o documento foi alterado depois da assinatura por uma atualização que não é só de assinaturas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o campo de assinatura está vazio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo não pôde ser lido como PDF: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PostgresClient</name>
    <message>
        <source>a consulta passou de %1 segundos e foi interrompida.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o comando não foi preparado.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Query</name>
    <message>
        <source>%1: o banco de dados não está conectado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a consulta não tem conexão com um banco de dados.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: parâmetro &apos;%2&apos; não encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: campo &apos;%2&apos; não encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a consulta não tem comando SQL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: o comando SQL contém um caractere NUL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a consulta tem mais de um comando SQL; só um comando é executado por vez.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: o valor do parâmetro &apos;%2&apos; tem %3 caracteres; o máximo é %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ParamData espera uma coleção &lt; item ... end &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tipo de dado desconhecido %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tipo de parâmetro desconhecido %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tamanho inválido %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>propriedade de parâmetro desconhecida &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parâmetro sem nome (linha %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADOExecuteOptions espera um conjunto [ ... ]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opção de execução não suportada: %1 (a execução é síncrona)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>restrições de registro não são suportadas</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Reader</name>
    <message>
        <source>a consulta leu mais de %1 linhas, o limite de uma consulta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta leu mais de %1 bytes, o limite de uma consulta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta foi interrompida.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta passou de %1 segundos e foi interrompida.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta faria um valor de mais de %1 bytes, o limite de uma consulta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o banco de dados está bloqueado por outro programa que o está gravando; tente de novo quando ele terminar (database is locked).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplacingFile</name>
    <message>
        <source>não foi possível criar um arquivo temporário em %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo não foi aberto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a gravação não terminou (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportBandItem</name>
    <message>
        <source>Cabeçalho de página</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Título</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detalhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resumo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rodapé de página</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportBandPanel</name>
    <message>
        <source>Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altura:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consulta:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uma faixa de detalhe precisa de uma consulta: crie a consulta antes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo da faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altura da faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consulta da faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adicionar faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover faixa</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportDesignItem</name>
    <message>
        <source>Impresso com os valores da tela, o texto não cabe na caixa: continua além dela, até onde se vê marcado.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportDesignScene</name>
    <message>
        <source>Mover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para outra faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tirar da faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pôr na faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redimensionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altura da faixa</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportDesignerActions</name>
    <message>
        <source>&amp;Salvar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar &amp;como...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recor&amp;tar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;olar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar &amp;tudo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retângulo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Imagem...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhar à &amp;esquerda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhar à &amp;direita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhar pelo &amp;topo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhar pela &amp;base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centralizar na &amp;horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centralizar na &amp;vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesma &amp;largura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesma &amp;altura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesmo &amp;tamanho</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ampliar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reduzir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tamanho &amp;real</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostrar a &amp;grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Encaixar na grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passo da grade: as setas movem um passo, Ctrl+setas 0,1 mm, Shift+setas redimensionam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Editar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Inserir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Formatar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xibir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ferramentas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grade:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportDesignerWindow</name>
    <message>
        <source>Setas movem a seleção um passo da grade, Ctrl+setas 0,1 mm; Shift+setas mudam o tamanho.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propriedades</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Campos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faixas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consultas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Página</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir retângulo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir imagem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom: %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1[*] - Editor de relatórios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O relatório &quot;%1&quot; não foi salvo: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O relatório &quot;%1&quot; não foi salvo; o arquivo anterior continua como estava.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relatório &quot;%1&quot; salvo em %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A tela que abriu o editor foi fechada: salve com Salvar ou abra o editor de novo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; é um relatório distribuído com o programa, que não é alterado; a tela que abriu o editor foi fechada: abra o editor de novo para salvar a sua versão dele.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Título do relatório</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A tela que abriu o editor foi fechada: a visualização precisa dos valores dela.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O relatório &quot;%1&quot; tem alterações que não foram salvas. Deseja salvá-las?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A cópia de recuperação do relatório &quot;%1&quot; não pôde ser lida e ficou onde estava: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O relatório &quot;%1&quot; tem alterações de %2 que não foram salvas: o programa terminou antes de salvá-las. Deseja recuperá-las?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd/MM/yyyy &apos;às&apos; HH:mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não é possível abrir o editor de relatórios: não há janela principal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recuperar alterações</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportDestination</name>
    <message>
        <source>A impressora &quot;%1&quot; não foi encontrada.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportError</name>
    <message>
        <source>(relatório)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportFieldList</name>
    <message>
        <source>Campo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valor na tela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parâmetros da tela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Funções</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(a consulta não foi executada)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(sem linhas)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportItemEditor</name>
    <message>
        <source>Redimensionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir campo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declarar parâmetro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recortar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesmo tamanho</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportItemGeometry</name>
    <message>
        <source>Texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retângulo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imagem</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportLayout</name>
    <message>
        <source>os cabeçalhos e rodapés de página (%1 mm) não deixam espaço na página (%2 mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a faixa %1 tem %2 mm e não cabe nos %3 mm da página</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta &apos;%1&apos; não foi executada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a imagem %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não tem a pasta de uma definição de onde ser lida</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>é um link simbólico para algo que não existe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não existe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>está fora da pasta da definição (%1): só se leem imagens dela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não pôde ser lida: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não é um arquivo comum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tem %1 bytes; o máximo é %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tem %1 x %2 pixels; o máximo é %3 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tem pixels demais</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportList</name>
    <message>
        <source>é um link simbólico para %1, que não existe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>é uma pasta, não um arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não é um arquivo comum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: não foi possível ler: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: arquivo vazio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2: declarações DTD não são aceitas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2: o elemento raiz deve ser &lt;report&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2: &lt;report&gt; precisa de code e title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo vazio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: é do relatório %2, não de %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: o título &apos;%2&apos; já é o de %3; esta definição ficou fora da lista</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportModel</name>
    <message>
        <source>o título tem caracteres de controle (U+%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportOutput</name>
    <message>
        <source>Não foi possível gravar o PDF %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uma página anterior não foi gravada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uma página não foi gravada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não há páginas</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportPagePanel</name>
    <message>
        <source>Retrato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paisagem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Título:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Papel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientação:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margem esquerda:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margem superior:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margem direita:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margem inferior:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Título do relatório</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Papel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientação</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportPainter</name>
    <message>
        <source>Não foi possível começar a impressão do relatório %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A impressão do relatório %1 foi interrompida.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível passar à página seguinte do relatório %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível terminar a impressão do relatório %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportPdfFiles</name>
    <message>
        <source>o PDF não pôde ser dividido: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar o PDF %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O PDF assinado %1 não foi gravado: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportPropertyPanel</name>
    <message>
        <source>Item:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Espessura:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Espessura da linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sem preenchimento (#rrggbb)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preenchimento:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preenchimento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fonte:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tamanho:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tamanho da fonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negrito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Itálico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estilo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quebrar na largura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linhas:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quebra de linhas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>À esquerda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centralizado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>À direita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justificado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhamento:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhamento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texto:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alterar texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo da imagem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posição e tamanho</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nenhum selecionado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 itens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Largura:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altura:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; não está instalada: o texto sai em %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir campo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Escolher imagem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imagens (*.png *.jpg *.jpeg)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportQueryPanel</name>
    <message>
        <source>Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Atualizar campos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parâmetros que os textos usam e nenhuma consulta cita, separados por espaço</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrução SQL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parâmetros da instrução:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outros parâmetros:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alterar consulta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parâmetros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adicionar consulta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A consulta &quot;%1&quot; é usada por uma faixa de detalhe: mude ou remova a faixa antes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover consulta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; não serve de nome de consulta: use letras, dígitos e _, e um nome que nenhuma outra consulta tenha.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renomear consulta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consulta da faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Campos da consulta</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportRecovery</name>
    <message>
        <source>não foi possível ler: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo grande demais para uma definição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não foi possível criar a pasta %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A cópia de recuperação de &quot;%1&quot; não foi gravada em %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportRunner</name>
    <message>
        <source>a consulta &apos;%1&apos; não é um SELECT: a definição de um relatório só lê do banco de dados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: não há módulo de dados para as consultas do relatório.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta &apos;%1&apos; do relatório &quot;%2&quot; parou: %3 (limite dado por %4 em lvr.ini)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>%1 está fora do intervalo de 0 a 999.999 para ser escrito por extenso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chamadas aninhadas demais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>texto entre aspas sem a aspa final</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>número inválido &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>função desconhecida &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>falta &apos;)&apos; na chamada de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 recebe %2 argumento(s), não %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>falta o nome da coluna depois de &apos;%1.&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>marcador vazio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; inesperado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;}&apos; sem &apos;{&apos; (escreva }} para uma chave)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos;: &apos;{&apos; sem &apos;}&apos; (escreva {{ para uma chave)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>um formato só se aplica a um parâmetro ou a uma coluna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>formato vazio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; não é parâmetro do relatório nem função</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: não há consulta &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é parâmetro do relatório nem função</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O certificado é de %1%2, que não está no cadastro como %3 desta empresa: o termo não foi assinado. Use o certificado de quem o termo nomeia, ou cadastre o signatário.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (CPF %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não há consulta &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta &apos;%1&apos; não tem a coluna &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 é negativo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número de folha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folha final %1 vem antes da inicial %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folhas demais de %1 a %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportXml</name>
    <message>
        <source>o arquivo não tem elemento &lt;report&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o elemento raiz deve ser &lt;report&gt;, não &lt;%1&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elemento &lt;%1&gt; depois de &lt;/report&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML inválido: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>declarações DTD não são aceitas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entidade desconhecida &amp;%1;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mais de %1 elementos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>texto fora de lugar: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elemento desconhecido &lt;%1&gt; dentro de &lt;%2&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elemento desconhecido &lt;%1&gt; dentro de um texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>atributo desconhecido &apos;%1&apos; em &lt;%2&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;%1&gt; precisa do atributo &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; de &lt;%2&gt; não é um número: &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; de &lt;%2&gt; fora do intervalo %3 a %4: %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; de &lt;%2&gt; deve ser true ou false, não &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>formato de definição &quot;%1&quot; não suportado (esta versão lê o formato 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;page&gt; repetido</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parâmetro &apos;%1&apos; repetido</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elemento desconhecido &lt;%1&gt; em &lt;report&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tamanho de página desconhecido &quot;%1&quot; (A4, A5, Letter, Legal)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>orientação desconhecida &quot;%1&quot; (portrait, landscape)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unidade desconhecida &quot;%1&quot; (mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>as margens não deixam espaço na página</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>consulta &apos;%1&apos; repetida</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nome de consulta inválido &apos;%1&apos; (letras, dígitos e _)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta &apos;%1&apos; não tem comando SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tipo de faixa desconhecido &quot;%1&quot; (title, pageHeader, detail, summary, pageFooter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a faixa detail precisa do atributo &apos;query&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>só a faixa detail tem &apos;query&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alinhamento desconhecido &quot;%1&quot; (left, center, right, justify)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cor inválida &quot;%1&quot; (#rrggbb ou um nome de cor)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elemento desconhecido &lt;%1&gt; em &lt;band&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a faixa detail usa a consulta &apos;%1&apos;, que não existe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metade de um par de surrogates, que não forma caractere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>um caractere de controle, que não cabe numa linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>um caractere de controle, que um arquivo XML não guarda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tem %2 (%3, na posição %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o código</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o título</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o parâmetro %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o nome da consulta %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a consulta da faixa %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o texto %1 da faixa %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a fonte do texto %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo de imagem %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não foi possível ler: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo grande demais para uma definição (%1 bytes; o máximo é %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo grande demais para uma definição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo está vazio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a definição ficaria com %1 bytes, e um arquivo de definição tem no máximo %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a definição não seria lida de volta (linha %1 do que seria gravado: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a definição não seria lida de volta como está</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar o relatório em %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a gravação não terminou (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Schema</name>
    <message>
        <source>a tabela %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a coluna %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>os estados (UF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>os dados de referência de %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignerPasswords</name>
    <message>
        <source>não foi possível ler o arquivo de senhas %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo de senhas %1 pode ser lido por outros usuários (chmod 600)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não há terminal para pedir a senha de %1: dê-a com --senha-arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo de senhas %1 não tem a senha de %2 (uma linha %3=SENHA)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignersDialog</name>
    <message>
        <source>Assinar o PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificado de cada signatário: um arquivo A1 (.pfx ou .p12) ou um certificado A3 de um token. Deixe em branco quem não assina.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo A1 ou certificado do token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo A1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Token A3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (CPF %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> — token %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As senhas e os PINs são pedidos a seguir e não são guardados.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assinar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificado A1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificados A1 (*.pfx *.p12 *.PFX *.P12);;Todos os arquivos (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SigningCertificate</name>
    <message>
        <source>O certificado de %1 venceu em %2: não pode mais assinar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O certificado de %1 só vale a partir de %2: ainda não pode assinar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O certificado de %1 não serve para assinar: o uso da sua chave não inclui a assinatura digital.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo do certificado %1 não foi encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo %1 não é um certificado A1 (PKCS#12, .pfx ou .p12).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senha do certificado %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A senha do certificado %1 está errada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível ler o certificado %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O certificado %1 tem o emissor e o número de série de outro, diferente, já aberto nesta sessão: um dos dois não é o que diz ser. Feche o programa para usá-lo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível guardar o certificado %1 na sessão: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo %1 não tem a chave privada do certificado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O certificado %1 não está em nenhum token conectado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIN do token %1 (certificado de %2):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O PIN do token %1 está errado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível entrar no token %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O token %1 não tem a chave privada do certificado de %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O módulo PKCS#11 %1 não foi encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O módulo PKCS#11 %1 não pôde ser carregado: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não é um certificado: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SigningModule</name>
    <message>
        <source>a biblioteca do framework não se encontra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 não tem a entrada %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A assinatura digital não está disponível: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Statement</name>
    <message>
        <source>só consultas (SELECT) podem ser executadas; o comando começa com &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBtnPesquisa</name>
    <message>
        <source>Pesquisar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filtrar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digite para filtrar a lista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Selecionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>registro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>registros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 de %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum registro encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TComponent</name>
    <message>
        <source>o manipulador &apos;%1&apos; de %2 não tem os parâmetros do evento (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manipulador desconhecido &apos;%1&apos; em %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>valor %1 inválido: esperado %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>True ou False</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>um número inteiro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>um texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>um identificador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uma lista de textos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TControl</name>
    <message>
        <source>valor %1 inválido: esperado um conjunto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>estilo de fonte desconhecido &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alinhamento desconhecido &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDateEditPlus</name>
    <message>
        <source>Calendário (Alt+Seta para baixo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NomeSemana precisa de sete nomes, não %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm</name>
    <message>
        <source>Não é possível mostrar o formulário &apos;%1&apos;: não há janela principal MDI.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A ajuda desta tela não está instalada.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPresenter</name>
    <message>
        <source>%1 (não)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (cancelar)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aviso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TermList</name>
    <message>
        <source>a coluna %1 tem um caractere de controle (U+%2) na posição %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imposto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inscrição Estadual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inscrição Municipal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Número de Ordem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Abertura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Encerramento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Página inicial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Página final</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificado do representante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificado do contador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a lista está vazia: falta a linha de cabeçalho com os nomes das colunas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>coluna desconhecida, deixada de lado: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>linha %1: a coluna %2 aparece duas vezes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a coluna %1 está na lista e também foi dada como opção --%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tabulação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>faltam colunas na lista: %1 (o cabeçalho tem %2 coluna(s) separadas por &quot;%3&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a linha %1 não está em UTF-8: ela e as outras assim são lidas como Latin-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a lista não pôde ser lida até o fim: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a linha tem %1 campo(s) e o cabeçalho, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sem lista, o termo precisa das opções %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TermScreen</name>
    <message>
        <source>O pacote %1 não exporta a entrada %2 dos termos sem janela.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O pacote %1 não deu a entrada dos termos sem janela.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O pacote %1 traz a entrada dos termos na versão %2, e este programa lê a versão %3: instale o pacote da mesma versão do programa.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O pacote %1 deu uma entrada dos termos incompleta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O pacote %1 não abriu a tela dos termos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O pacote %1 não deu o %2.º campo da entrada dos termos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>relatório desconhecido: &quot;%1&quot; (a lista da tela tem: &quot;%2&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o campo %1 não recebeu o foco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o valor %1 da coluna %2 não é uma data em dd/mm/aaaa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o valor %1 da coluna %2 não cabe no campo %3: tem %4 caracteres, e o campo, %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o valor %1 da coluna %2 não cabe no campo %3, que ficou com &quot;%4&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o termo não foi impresso</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TermsCommand</name>
    <message>
        <source>linha %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>termo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não foi possível criar a pasta de saída %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não se pode gravar na pasta de saída %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 é uma pasta; para um PDF por termo use --output-dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não se pode gravar o PDF em %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>impressora desconhecida: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sem senha para o certificado %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não foi possível ler a lista %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>termos assinados são um PDF por termo: use --output-dir PASTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aviso: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lvr: %1: parando...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aviso: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>página(s) %1 a %2 de %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>impressora %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lvr: %1 %2: feito: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; nenhum dos %2 termo(s) foi gravado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDFs em %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>num só PDF: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nenhum PDF gravado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>na impressora %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>de %1 lido(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Termos: %1 feito(s), %2 com erro, %3; %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>do comando</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Com erro: linha(s) %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Interrompido (%1): %2 termo(s) não processado(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Interrompido (%1): o resto da lista não foi processado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não há termos em %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TermsOptions</name>
    <message>
        <source>Faz termos sem janela: um por linha da LISTA.csv dada depois das opções, ou um só com as opções de coluna abaixo. Sai com 0 se todos foram feitos, 1 se algum falhou, 2 por erro de uso.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --terms: %1 de todos os termos (a coluna %2 da lista).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>valor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --terms: um PDF por termo nesta pasta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pasta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --terms: todos os termos num só PDF.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --terms: todos os termos para esta impressora.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com --terms e certificados: as senhas, uma por linha, CERTIFICADO=SENHA (ou só a senha, se for uma para todos); sem esta opção, pedidas no terminal sem eco.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--terms lê uma lista só, não %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--terms precisa de uma saída, e só uma: --output-dir PASTA, --output-pdf ARQUIVO ou --printer NOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a saída de --terms não pode ser vazia</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmDadosGerRel</name>
    <message>
        <source>Estas definições de relatório ficaram fora da lista:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nada foi salvo: &quot;%1&quot; é o título do próprio relatório.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O título do relatório não pode ficar em branco.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O título do relatório não pode ter caracteres de controle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O relatório &quot;%1&quot; não foi salvo: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Já existe um relatório com o título &quot;%1&quot;. Deseja substituí-lo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; é um relatório distribuído com o programa, que não é alterado. Deseja salvar a sua versão dele em %2? Ela passa a ser usada no lugar do original, que volta se a sua versão for excluída.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível salvar o relatório &quot;%1&quot; em %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não há pasta de relatórios do usuário.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a pasta não pode ser criada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relatório &quot;%1&quot; salvo em %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; é um relatório distribuído com o programa, que não o altera nem exclui. Só as versões salvas por você (em %2) podem ser excluídas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excluir a sua versão do relatório &quot;%1&quot; (%2)? O relatório distribuído com o programa volta a ser usado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excluir o relatório &quot;%1&quot; (%2)? Ele não poderá ser recuperado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível excluir o relatório &quot;%1&quot; (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sua versão de &quot;%1&quot; foi excluída; volta a ser usado o relatório distribuído com o programa.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relatório &quot;%1&quot; excluído.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assinar o PDF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VerifyCommand</name>
    <message>
        <source>sim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lvr: não foi possível ler %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lvr: a pasta de raízes %1 não existe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: o documento não tem assinaturas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 assinatura(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assinatura %1 (campo &quot;%2&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signatário: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPF: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(o certificado não tem)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emitido por: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assinado em: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (depois dela vêm só outras assinaturas)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documento inalterado desde a assinatura: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cadeia até uma raiz confiável: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problema: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Válida: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todas as assinaturas são válidas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 de %2 assinatura(s) não são válidas.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WaitLimit</name>
    <message>
        <source>o servidor do banco de dados não respondeu em %1 segundos (parado ou fora da rede).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>não há tela gráfica (DISPLAY) para a janela do programa; sem janela: --terms, --verificar, --create-database, --upgrade-database, --help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Livros Fiscais</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
