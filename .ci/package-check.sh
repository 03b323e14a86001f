#!/usr/bin/env bash
# CI: the Debian package. Builds it from a Release build (no sanitizers), checks it with
# lintian and the AppStream validator, installs it with apt-get, then runs the installed
# programs on a fresh application folder: kadrun-tool --help, Kadrun offscreen until it
# has made its database, and kadrun-tool check on that database. The package is removed
# again at the end. Run it after ./setup.sh test, which installs the build dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

tools=(dpkg-dev fakeroot file lintian appstream)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

fail() {
  echo "package check: $*" >&2
  exit 1
}

build=build-package
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKADRUN_SANITIZE=OFF -DKADRUN_TESTS=OFF -DKADRUN_BENCH=OFF -DKADRUN_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/kadrun_*.deb
(cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1 || { cat "$build/cpack.log"; fail "cpack failed"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
deb="$build/kadrun_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "$deb was not made: $(ls "$build"/*.deb 2>/dev/null)"
deb=$(realpath "$deb")
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

# What the package must hold; the plugin where the installed Kadrun looks for it.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in \
  ./usr/bin/Kadrun ./usr/bin/kadrun-tool \
  "./usr/lib/$multiarch/kadrun/plugins/libtavimo.so" \
  ./usr/share/kadrun/Langues/Francais.lng ./usr/share/kadrun/aide/index.htm \
  ./usr/share/applications/kadrun.desktop ./usr/share/icons/hicolor/scalable/apps/kadrun.svg \
  ./usr/share/metainfo/fr.ostrel.kadrun.metainfo.xml \
  ./usr/share/man/man1/kadrun-tool.1.gz ./usr/share/man/man1/Kadrun.1.gz \
  ./usr/share/doc/kadrun/copyright ./usr/share/doc/kadrun/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# Dependencies come from dpkg-shlibdeps: Qt, SQLCipher and libopendkim at least.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libsqlcipher libopendkim; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

appstreamcli validate --no-net "$build/data/fr.ostrel.kadrun.metainfo.xml"

# The manual page names every command of the tool and every option of each command.
manpage=$(sed 's/\\-/-/g' "$build/data/man/kadrun-tool.1")
commands=$(awk '/^Commandes :/{inside=1; next} inside && /^  [a-z]/{print $1} inside && /^$/{exit}' \
  < <("$build/bin/kadrun-tool" --help))
[ -n "$commands" ] || fail "no command found in kadrun-tool --help"
documented=$(awk 'previous == ".TP" {gsub(/"/, "", $2); print $2} {previous = $1}' <<<"$manpage")
for command in $commands; do
  grep -qxF "$command" <<<"$documented" || fail "the manual page does not describe $command"
  for option in $("$build/bin/kadrun-tool" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$manpage" || fail "the manual page lacks $command $option"
  done
done

echo "lintian:"
lintian --fail-on error --info "$deb" || fail "lintian reports an error"

# Install as a seller would; a package of the same version left by an earlier run goes first.
if dpkg-query -W -f='${Status}' kadrun 2>/dev/null | grep -q "install ok installed"; then
  "${sudo[@]}" apt-get purge -y -qq kadrun >/dev/null
fi
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb"
work=$(mktemp -d)
cleanup() {
  [ -n "${kadrun_pid:-}" ] && kill "$kadrun_pid" 2>/dev/null || true
  rm -rf "$work"
  "${sudo[@]}" apt-get purge -y -qq kadrun >/dev/null || true
}
trap cleanup EXIT

/usr/bin/kadrun-tool --help >/dev/null || fail "the installed kadrun-tool --help failed"

# A fresh application folder and settings; the installed program finds its own plugin
# and data, so nothing points it at the build tree.
mkdir -p "$work/home" "$work/config" "$work/data"
fresh=(env -u KADRUN_PLUGIN_DIR KADRUN_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
  XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen)
# Kadrun runs until it is ended: once it has made its database and still runs a few
# seconds later, it has started; it is then ended as a session's end would end it.
# exec: the shell would otherwise stay in between (it has an exit trap) and take the kill.
(exec "${fresh[@]}" /usr/bin/Kadrun >"$work/kadrun.log" 2>&1) &
kadrun_pid=$!
made_at=
for _ in $(seq 1 600); do
  kill -0 "$kadrun_pid" 2>/dev/null || break
  if [ -f "$work/home/Vente.ven" ]; then
    made_at=${made_at:-$SECONDS}
    [ $((SECONDS - made_at)) -ge 3 ] && break
  fi
  sleep 0.1
done
if kill -0 "$kadrun_pid" 2>/dev/null; then
  kill "$kadrun_pid"
  wait "$kadrun_pid" || true
  echo "Kadrun ran until it was ended"
else
  wait "$kadrun_pid" || { cat "$work/kadrun.log"; fail "the installed Kadrun failed"; }
  cat "$work/kadrun.log"
  fail "the installed Kadrun ended by itself"
fi
kadrun_pid=
[ -f "$work/home/Vente.ven" ] || { cat "$work/kadrun.log"; fail "the installed Kadrun made no database"; }
for file in Langues/Francais.lng aide/index.htm; do
  [ -f "$work/home/$file" ] || fail "the installed Kadrun did not copy $file into its folder"
done

"${fresh[@]}" /usr/bin/kadrun-tool check || fail "the installed kadrun-tool check refused the new database"
echo "Package check passed."
