#!/usr/bin/env bash
# The files a desktop reads: the desktop entry and the AppStream metainfo pass their validators,
# the manual pages format without a warning, and the bash completion offers every option that
# --help lists (and none it does not).
#   check_desktop_files.sh SOURCE_DIR BRAMBLIX BRAMBLIX_PICTURE
set -euo pipefail
source_dir=$1
packaging=$source_dir/packaging
status=0

desktop-file-validate "$packaging/org.bramblix.bramblix.desktop" || status=1
appstreamcli validate --no-net --pedantic "$packaging/org.bramblix.bramblix.metainfo.xml" || status=1
if command -v groff >/dev/null; then
  for page in "$packaging"/man/*.1; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || { echo "$page: $warnings"; status=1; }
  done
fi

# The options --help lists against those the completion offers, for each program.
options_of_help() { "$1" --help | grep -oE '(^|[ ,])--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | sort -u; }
options_of_completion() {
  sed -n "/compgen -W '--help/,/' -- \"\$cur\"))/p" "$1" | grep -oE -- '--[a-z][a-z-]*' | sort -u
}
for pair in "bramblix:$2" "bramblix-picture:$3"; do
  name=${pair%%:*}
  program=${pair#*:}
  if ! diff <(options_of_help "$program") <(options_of_completion "$packaging/completion/$name"); then
    echo "$name: the completion's options differ from --help's (< --help, > completion)"
    status=1
  fi
  bash -n "$packaging/completion/$name" || status=1
done
exit $status
