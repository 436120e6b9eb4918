# Sourced by the scripts that install Debian packages: `need PKG...` installs
# those not yet installed, and is quick when all are.
need() {
  local p missing=()
  for p; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "$(basename "$0" .sh): installing ${missing[*]}" >&2
  local sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Another install on the machine holds apt's lock for a while: wait for it.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait[@]}" update -qq >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq -o Dpkg::Use-Pty=0 \
    --no-install-recommends "${missing[@]}" >&2
}
