#!/usr/bin/env bash
# Checks what `cmake --install` and cpack make of a build: the layout of a staging install
# (programs, desktop entry, AppStream file, icons, man pages, manual), the man page against
# `vxq --help`, and the Debian package with dpkg-deb and lintian.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
for f in bin/vxq bin/vxqnews; do [[ -x $root/$f ]] || fail "$f is not installed"; done
wanted=(
  share/applications/vxqnews.desktop
  share/metainfo/org.vxqnews.VXQNEWS.metainfo.xml
  share/man/man1/vxq.1.gz share/man/man1/vxqnews.1.gz
  share/doc/vxqnews/copyright share/doc/vxqnews/changelog.gz
  share/doc/vxqnews/manual/ja/index.html share/doc/vxqnews/manual/en/index.html
  share/doc/vxqnews/examples/systemd/vxq-autopilot.service
  share/doc/vxqnews/examples/systemd/vxq-autopilot.timer
  share/doc/vxqnews/examples/systemd/vxq-schedule.service
  share/doc/vxqnews/examples/systemd/vxq-serve.service
)
for size in 16 22 24 32 48 64 128 256; do
  wanted+=("share/icons/hicolor/${size}x${size}/apps/vxqnews.png")
done
for f in "${wanted[@]}"; do [[ -f $root/$f ]] || fail "$f is not installed"; done
desktop-file-validate "$root/share/applications/vxqnews.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/share/metainfo/org.vxqnews.VXQNEWS.metainfo.xml" >/dev/null ||
  fail "the AppStream file is not valid"
for page in vxq vxqnews; do
  warnings=$(man --warnings -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || fail "man page $page: $warnings"
done

# The systemd units start the vxq of whichever install they came with: systemd looks a bare
# name up in /usr/local/bin and /usr/bin.
for unit in "$root"/share/doc/vxqnews/examples/systemd/*.service; do
  program=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$unit")
  [[ $program == vxq ]] || fail "$(basename "$unit") starts $program instead of vxq found by systemd"
done

# Every picture and page the manual links to is installed with it.
for page in "$root"/share/doc/vxqnews/manual/*/index.html; do
  while read -r link; do
    [[ -f $(dirname "$page")/$link ]] || fail "the manual page $page links to $link, which is not installed"
  done < <(grep -oE '(src|href)="[^"#:]+"' "$page" | sed -E 's/^(src|href)="//; s/"$//')
done

# Every verb vxq knows has its entry in the man page.
man_text=$(zcat "$root/share/man/man1/vxq.1.gz")
while read -r verb; do
  grep -Eq "^\.(B|BR|BI) ${verb//-/\\\\-}( |$)" <<<"$man_text" ||
    fail "the verb '$verb' of vxq --help has no entry in packaging/man/vxq.1"
done < <("$root/bin/vxq" --help | sed -n '/^verbs/,$p' | awk 'NR > 1 && /^  [^ ]/ {print $1}')

# The Debian package.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/deb/vxqnews_*.deb)
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/vxq ./usr/bin/vxqnews ./usr/share/applications/vxqnews.desktop \
  ./usr/share/man/man1/vxq.1.gz ./usr/share/doc/vxqnews/manual/en/index.html; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for dep in libqt6widgets6 fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
  grep -q "$dep" <<<"$depends" || fail "the package does not depend on $dep (Depends: $depends)"
done
# xdg-open is the preset editor and browser: without it the Help menu cannot open the manual.
dpkg-deb --field "$deb" Recommends | grep -q xdg-utils || fail "the package does not recommend xdg-utils"
lintian --fail-on error "$deb" || fail "lintian found errors in $(basename "$deb")"
echo "check-install: $(basename "$deb") and the staging install are complete"
