# Sourced by scripts/setup, scripts/test and scripts/play: the Debian packages of packages.txt
# and which of them are missing.

dv_packages_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/packages.txt"

# Every package of packages.txt, one a line.
dv_packages() {
  grep -v '^\s*#' "$dv_packages_file" | grep -v '^\s*$'
}

# The packages of packages.txt that are not installed, one a line.
dv_missing_packages() {
  local pkg
  while read -r pkg; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done < <(dv_packages)
}

# Installs them all (scripts/setup) when any is missing.
dv_ensure_packages() {
  local missing
  missing="$(dv_missing_packages | tr '\n' ' ')"
  [ -z "$missing" ] && return 0
  echo "setup: installing missing packages: $missing"
  "$(dirname "$dv_packages_file")/setup"
}
