# Debian packages the project needs, and a helper that installs the missing ones.
# Sourced by scripts/run and scripts/test.

RUNTIME_PACKAGES="qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6svg6 qt6-translations-l10n libzip-dev libsqlite3-dev libdxflib-dev libshp-dev
  cmake ninja-build g++ pkg-config sqlite3"
TEST_PACKAGES="clang-format libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales libreoffice-writer-nogui poppler-utils python3-ezdxf"

install_missing() {
    local missing=()
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "These Debian packages are missing and this user cannot install them: ${missing[*]}" >&2
            return 1
        fi
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache speeds up rebuilds; the build works without it.
install_optional() {
    install_missing "$@" >/dev/null 2>&1 || true
}
