#!/bin/sh
# Runs the program against the loopback test web service, for trying the web
# updates by hand (make demo-web). The service starts on a free port of
# 127.0.0.1; the program runs from a demo folder (<build>/demo-web) whose
# Kormanet.ini names it, with its settings kept in that folder too; the
# service stops when the program ends.
#   demo_web.sh <build dir> [service options, e.g. --user NAME --password WORD]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
shift || true
SRC=$(cd "$(dirname "$0")/.." && pwd)
DEMO="$BUILD/demo-web"
mkdir -p "$DEMO"
cp "$SRC"/support/* "$DEMO"/
# A link keeps the program's folder the demo folder (a symbolic link would
# lead back to the build folder).
ln -f "$BUILD/Kormanet" "$DEMO/Kormanet" 2>/dev/null || cp "$BUILD/Kormanet" "$DEMO/Kormanet"

OUT="$DEMO/web_service.out"
"$BUILD/tests/kn_web_service" --country "$SRC/support/Country.dat" "$@" >"$OUT" 2>&1 &
SERVICE=$!
trap 'kill "$SERVICE" 2>/dev/null || true' EXIT INT TERM
PORT=""
for _ in $(seq 50); do
  PORT=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$OUT")
  [ -n "$PORT" ] && break
  sleep 0.1
done
if [ -z "$PORT" ]; then
  echo "The test web service did not start:" >&2
  cat "$OUT" >&2
  exit 1
fi
sed "s|^WEB SERVICE=.*|WEB SERVICE=http://127.0.0.1:$PORT\r|" "$SRC/support/Kormanet.ini" >"$DEMO/Kormanet.ini"
# The state pickers open on Maryland, the position entry with N and W.
printf 'STATE=MD\r\nHEMI1=N\r\nHEMI2=W\r\n' >>"$DEMO/Kormanet.ini"
echo "Test web service at http://127.0.0.1:$PORT; program folder $DEMO"
cd "$DEMO"
XDG_CONFIG_HOME="$DEMO/config" "$DEMO/Kormanet"
