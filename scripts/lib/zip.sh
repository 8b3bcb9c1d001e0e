# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: what releases are made of, the same bytes wherever they are made.

# release_epoch: exports SOURCE_DATE_EPOCH, the time every file of a release
# carries: the commit's, or in an unpacked source archive (which has no
# .git) its files' time, which git archive set to the commit's.
release_epoch() {
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else
      SOURCE_DATE_EPOCH=$(stat -c %Y CMakeLists.txt)
    fi
  fi
  export SOURCE_DATE_EPOCH
}

# pack_zip FOLDER ZIP: zips FOLDER (relative to the current directory) so
# that the same files give the same bytes: names in a fixed order, each
# file's time SOURCE_DATE_EPOCH, modes set here, no owners.
pack_zip() {
  local folder=$1 zip=$2
  find "$folder" -type d -exec chmod 755 {} +
  find "$folder" -type f -exec chmod 644 {} +
  find "$folder" -type f -name '*.exe' -exec chmod 755 {} +
  find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$zip"
  find "$folder" | LC_ALL=C sort | TZ=UTC0 zip -q -X -@ "$zip"
}

# zip_folder DIR NAME FILE...: puts the files in DIR/NAME/, afresh, and
# zips that folder as DIR/NAME.zip with pack_zip.
zip_folder() {
  local dir=$1 name=$2
  shift 2
  rm -rf "${dir:?}/$name" "$dir/$name.zip"
  mkdir "$dir/$name"
  cp "$@" "$dir/$name/"
  (cd "$dir" && pack_zip "$name" "$name.zip")
  echo "built $dir/$name.zip"
}
