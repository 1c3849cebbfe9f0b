#!/usr/bin/env bash
# Gives the application launcher's twelve program buttons command lines from what this
# machine has, in the setting.ini next to the programs:
#
#   scripts/openapp-defaults.sh <folder of tapdeck and openapp-defaults>
#
# Only keys of [openprogram] that the file does not have yet are written; a line the user
# wrote, even an empty one, is never touched, so running it again changes nothing. A button
# whose kind of program the machine lacks is left without a line (it starts nothing), and a
# later run fills it once such a program is installed.
#
# Where a command comes from, first found wins: the desktop's default handler for a type of
# file (xdg-mime), the Debian alternatives (x-terminal-emulator, x-www-browser), then the
# installed desktop entries by category, in the order of their names. An entry counts only
# when its program is on the PATH, it is not hidden and it needs no terminal.
#
# Environment for tests: DWELLPAD_ALTERNATIVES_DIR (default /etc/alternatives); the XDG
# variables choose the folders searched, as for every desktop program.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <folder of tapdeck and openapp-defaults>" >&2
  exit 2
fi
bin_dir=$1
writer="$bin_dir/openapp-defaults"
settings="$bin_dir/setting.ini"
alternatives=${DWELLPAD_ALTERNATIVES_DIR:-/etc/alternatives}
export LC_ALL=C

# Every desktop entry once, as "id<TAB>path", sorted by id. The first folder that has an id
# wins, as the XDG menu rules say: the user's own entries before the system's.
entry_paths() {
  local dirs=() d
  dirs+=("${XDG_DATA_HOME:-$HOME/.local/share}/applications")
  local IFS=:
  for d in ${XDG_DATA_DIRS:-/usr/local/share:/usr/share}; do
    dirs+=("$d/applications")
  done
  unset IFS
  for d in "${dirs[@]}"; do
    [ -d "$d" ] || continue
    (cd "$d" && find . -name '*.desktop' \( -type f -o -type l \) 2>/dev/null) |
      sed 's|^\./||' | sort |
      while IFS= read -r rel; do
        printf '%s\t%s\n' "${rel//\//-}" "$d/$rel"
      done
  done | awk -F'\t' '!seen[$1]++' | sort -t$'\t' -k1,1
}

# One line per entry, in the order of their ids, with the fields of its [Desktop Entry]
# group that matter here, string escapes undone, separated by the unit separator (\037),
# which no field holds and which, unlike a tab, keeps empty fields apart in `read`:
#   id Type Hidden NoDisplay Terminal TryExec Exec Categories Name
read_entries() {
  local paths
  paths=$(entry_paths)
  [ -n "$paths" ] || return 0
  printf '%s\n' "$paths" | cut -f2 | tr '\n' '\0' | xargs -0 awk -v ids="$paths" '
    function unescape(value,    out, i, c, n) {
      out = ""
      for (i = 1; i <= length(value); i++) {
        c = substr(value, i, 1)
        if (c == "\\" && i < length(value)) {
          n = substr(value, ++i, 1)
          if (n == "s") c = " "; else if (n == "t" || n == "n" || n == "r") c = " "
          else if (n == "\\") c = "\\"; else c = "\\" n
        }
        out = out c
      }
      gsub(/[\t\037]/, " ", out)
      return out
    }
    function flush() {
      if (file == "") return
      print idOf[file] US f["Type"] US f["Hidden"] US f["NoDisplay"] US f["Terminal"] \
            US f["TryExec"] US f["Exec"] US f["Categories"] US f["Name"]
    }
    BEGIN {
      US = "\037"
      n = split(ids, lines, "\n")
      for (i = 1; i <= n; i++) { split(lines[i], parts, "\t"); idOf[parts[2]] = parts[1] }
    }
    FNR == 1 {
      flush(); file = FILENAME; group = ""
      split("Type Hidden NoDisplay Terminal TryExec Exec Categories Name", keys, " ")
      for (k in keys) f[keys[k]] = ""
    }
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" {
      eq = index($0, "=")
      if (eq == 0) next
      name = substr($0, 1, eq - 1); sub(/[ \t]+$/, "", name)
      if (!(name in f) || f[name] != "") next
      value = substr($0, eq + 1); sub(/^[ \t]+/, "", value); sub(/\r$/, "", value)
      f[name] = unescape(value)
    }
    END { flush() }'
}
ENTRIES=$(read_entries)

# The program a command starts: its first word, unquoted.
first_word() {
  local exec=$1
  if [ "${exec:0:1}" = '"' ]; then
    exec=${exec:1}
    printf '%s' "${exec%%\"*}"
  else
    printf '%s' "${exec%%[[:space:]]*}"
  fi
}

# The command line of an entry's line of ENTRIES, empty when it cannot serve: it must be an
# application that is not hidden, needs no terminal and whose program is on the PATH. Its
# Exec loses the field codes, which a launcher fills with files or addresses and which mean
# nothing here. listed: it must also be one that menus show (NoDisplay entries are only
# handlers of a type of file).
command_of() {
  local line=$1 listed=$2 id type hidden nodisplay terminal try exec
  IFS=$'\037' read -r id type hidden nodisplay terminal try exec _ <<<"$line"
  [ "$type" = Application ] && [ "$hidden" != true ] && [ "$terminal" != true ] || return 0
  if [ "$listed" = listed ] && [ "$nodisplay" = true ]; then
    return 0
  fi
  if [ -n "$try" ] && ! command -v "$try" >/dev/null 2>&1; then
    return 0
  fi
  [ -n "$exec" ] || return 0
  command -v "$(first_word "$exec")" >/dev/null 2>&1 || return 0
  printf '%s' "$exec" | sed -E 's/[[:space:]]*"%[fFuUdDnNickvm]"//g; s/[[:space:]]*%[fFuUdDnNickvm]//g; s/%%/%/g; s/[[:space:]]+$//'
}

# The command of the desktop's default handler for a MIME type.
by_default() {
  command -v xdg-mime >/dev/null 2>&1 || return 0
  local id line
  id=$(xdg-mime query default "$1" 2>/dev/null | head -n 1 | cut -d';' -f1) || return 0
  [ -n "$id" ] || return 0
  line=$(printf '%s\n' "$ENTRIES" | awk -F'\037' -v id="$id" '$1 == id { print; exit }')
  [ -n "$line" ] || return 0
  command_of "$line" any
}

# A Debian alternative, by its own name, so that a later change of the alternative counts.
by_alternative() {
  if [ -e "$alternatives/$1" ] && command -v "$1" >/dev/null 2>&1; then
    printf '%s' "$1"
  fi
}

# The first listed entry in all of the categories $1 (";"-separated), in none of $2, and,
# when $3 is given, whose id or name matches the extended regular expression $3 (any case).
by_category() {
  local line command
  while IFS= read -r line; do
    command=$(command_of "$line" listed)
    if [ -n "$command" ]; then
      printf '%s' "$command"
      return 0
    fi
  done < <(printf '%s\n' "$ENTRIES" | awk -F'\037' -v want="$1" -v avoid="${2:-}" -v hint="${3:-}" '
    function has(cats, list,    n, i, items) {
      n = split(list, items, ";")
      for (i = 1; i <= n; i++)
        if (items[i] != "" && index(";" cats ";", ";" items[i] ";") == 0) return 0
      return 1
    }
    function hasAny(cats, list,    n, i, items) {
      n = split(list, items, ";")
      for (i = 1; i <= n; i++)
        if (items[i] != "" && index(";" cats ";", ";" items[i] ";") != 0) return 1
      return 0
    }
    NF >= 8 && has($8, want) && !hasAny($8, avoid) \
      && (hint == "" || tolower($1) ~ hint || tolower($9) ~ hint)')
}

# The first non-empty answer of the lookups given, each a quoted command.
first_of() {
  local lookup found
  for lookup in "$@"; do
    found=$(eval "$lookup")
    if [ -n "$found" ]; then
      printf '%s' "$found"
      return 0
    fi
  done
}

solitaire=$(first_of 'by_category CardGame "" "solitaire|klondike|patience|aisleriot|kpat"' \
                     'by_category CardGame')
pairs=(
  "calculator=$(first_of 'by_category Calculator')"
  "dos=$(first_of 'by_alternative x-terminal-emulator' 'by_category TerminalEmulator')"
  "we=$(first_of 'by_default inode/directory' 'by_category FileManager')"
  "notepad=$(first_of 'by_default text/plain' 'by_category TextEditor')"
  "paint=$(first_of 'by_category RasterGraphics Viewer "paint|pinta|drawing|gimp|krita"' \
                    'by_category RasterGraphics Viewer')"
  "word=$(first_of 'by_default application/vnd.oasis.opendocument.text' 'by_category WordProcessor')"
  "excel=$(first_of 'by_default application/vnd.oasis.opendocument.spreadsheet' \
                    'by_category Spreadsheet')"
  "ie=$(first_of 'by_default x-scheme-handler/https' 'by_alternative x-www-browser' \
                 'by_category WebBrowser')"
  "solitaire=$solitaire"
  "minesweeper=$(first_of 'by_category Game "" "mines"')"
  "heart=$(first_of 'by_category CardGame "" "hearts?"')"
  "freecell=$(first_of 'by_category CardGame "" "freecell"')"
)
# Hearts and FreeCell without a game of that name: the card games the machine has, which
# usually hold both.
for i in "${!pairs[@]}"; do
  case ${pairs[$i]} in
    heart= | freecell=) pairs[$i]="${pairs[$i]}$solitaire" ;;
  esac
done

"$writer" "$settings" "${pairs[@]}"
