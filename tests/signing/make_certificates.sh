#!/bin/bash
# A test certification authority and the signers' certificates, shaped as
# ICP-Brasil issues them: the subject's common name "NOME:CPF" and the CPF in
# the otherName 2.16.76.1.3.1 (birth date, CPF, NIS, RG, issuer and state).
# Made once per test run into DIR; nothing of it is shipped.
#   make_certificates.sh DIR
set -euo pipefail
dir=$1
# made again when this script changes
made_by=$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
mkdir -p "$dir"
cd "$dir"
[ "$(cat done 2>/dev/null)" = "$made_by" ] && exit 0
find . -mindepth 1 -delete

cat > ca.cnf <<'CNF'
[ ca ]
default_ca = test_ca
[ test_ca ]
dir = .
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
policy = anything
unique_subject = no
copy_extensions = none
email_in_dn = no
[ anything ]
commonName = supplied
organizationName = optional
organizationalUnitName = optional
countryName = optional
[ root ]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[ intermediate ]
basicConstraints = critical, CA:true, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[ signer ]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = @names
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[ cipher_only ]
basicConstraints = critical, CA:false
keyUsage = critical, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = @names
authorityKeyIdentifier = keyid
[ names ]
otherName.0 = 2.16.76.1.3.1;OCTETSTRING:${ENV::ICP_PF}
email.0 = signatario@example.com
CNF
: > index.txt
echo 1000 > serial
export ICP_PF=0

key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1.key" 2>/dev/null; }

# the root signs itself; the intermediate is the issuing authority
key raiz
openssl req -new -x509 -key raiz.key -subj "/C=BR/O=ICP-Brasil Teste/CN=AC Raiz de Teste" -days 3650 \
  -config ca.cnf -extensions root -out raiz.pem -set_serial 1 -sha256
key ac
openssl req -new -key ac.key -subj "/C=BR/O=ICP-Brasil Teste/CN=AC Teste v5" -out ac.csr
openssl ca -batch -config ca.cnf -cert raiz.pem -keyfile raiz.key -extensions intermediate -days 3000 \
  -in ac.csr -out ac.pem -notext 2>/dev/null

# NAME CPF BIRTH EXTENSIONS [START END] [CN without the CPF]
signer() {
  local name=$1 cn=$2 cpf=$3 ext=$4 start=${5:-} end=${6:-}
  # birth date (8), CPF (11), NIS (11), RG (15), issuer and state (6)
  ICP_PF=$(printf '01021980%s%011d%015d%-6s' "$cpf" 0 0 'SSPSP')
  export ICP_PF
  key "$name"
  openssl req -new -key "$name.key" -utf8 -subj "/C=BR/O=ICP-Brasil Teste/OU=Pessoa Fisica A1/CN=$cn" -out "$name.csr"
  local dates=(-days 365)
  [ -n "$start" ] && dates=(-startdate "$start" -enddate "$end")
  openssl ca -batch -utf8 -config ca.cnf -cert ac.pem -keyfile ac.key -extensions "$ext" "${dates[@]}" \
    -in "$name.csr" -out "$name.pem" -notext 2>/dev/null
  openssl pkcs12 -export -inkey "$name.key" -in "$name.pem" -certfile ac.pem -name "$cn" \
    -passout "pass:senha $name" -out "$name.p12"
}
signer representante "MARIA DA SILVA:12345678909" 12345678909 signer
# the CPF only in the otherName, an accent in the name
signer contador "JOÃO CONTÁBIL SOUZA" 98765432100 signer
# a representative the demo database has on file (the second of company 02)
signer claudia "CLÁUDIA FERRAZ ANTUNES:27365018020" 27365018020 signer
signer vencido "ANA VENCIDA:11122233396" 11122233396 signer 20200101000000Z 20210101000000Z
signer futuro "RUI FUTURO:44455566610" 44455566610 signer 20990101000000Z 21000101000000Z
signer sem_assinatura "LIA CIFRA:77788899900" 77788899900 cipher_only
head -c 3000 /dev/urandom > nao_certificado.p12
printf 'isto não é um certificado\n' > texto.p12

# NSS databases for pdfsig: one trusting the test root, one trusting nothing
mkdir -p confia desconfia
certutil -N -d sql:confia --empty-password
certutil -A -d sql:confia -n "AC Raiz de Teste" -t "C,C,C" -i raiz.pem
certutil -N -d sql:desconfia --empty-password

# An A3 token: SoftHSM holding the accountant's key and certificate
module=/usr/lib/softhsm/libsofthsm2.so
if [ -f "$module" ] && command -v softhsm2-util >/dev/null; then
  mkdir -p tokens
  printf 'directories.tokendir = %s/tokens\nobjectstore.backend = file\nlog.level = ERROR\n' "$PWD" > softhsm2.conf
  export SOFTHSM2_CONF=$PWD/softhsm2.conf
  softhsm2-util --init-token --free --label "Token Teste" --so-pin 87654321 --pin 4321 >/dev/null
  mkdir -p modulos
  certutil -N -d sql:modulos --empty-password
  modutil -dbdir sql:modulos -add softhsm -libfile "$module" -force >/dev/null
  pk12util -i contador.p12 -d sql:modulos -h "Token Teste" -W "senha contador" -K 4321 >/dev/null
fi
echo "$made_by" > done
