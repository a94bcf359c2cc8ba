#!/usr/bin/env bash
# Starts a private print spooler in DIR for tests: a Unix socket, a capture backend, no service manager.
#
# Usage: private-cupsd.sh DIR
# Prepares DIR (configuration, spool, logs, and a backend "capture" that copies each job
# to the absolute path in its device URI, capture:/path), then becomes cupsd in the
# foreground, so the caller's child process id is the spooler's and SIGTERM stops it.
# Clients reach it with CUPS_SERVER=DIR/cups.sock.
set -euo pipefail

dir=${1:?usage: private-cupsd.sh DIR}
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
socket=$dir/cups.sock
if [ "${#socket}" -ge 108 ]; then
  echo "private-cupsd.sh: socket path too long for a Unix socket: $socket" >&2
  exit 2
fi

cupsd=$(PATH=$PATH:/usr/sbin:/usr/local/sbin command -v cupsd || true)
if [ -z "$cupsd" ]; then
  echo "private-cupsd.sh: cupsd not found (install cups-daemon and cups-client)" >&2
  exit 2
fi
# The packaged helpers cupsd starts every backend through.
packaged=
for candidate in /usr/lib/cups /usr/libexec/cups /usr/lib64/cups /usr/local/lib/cups; do
  if [ -x "$candidate/daemon/cups-exec" ]; then packaged=$candidate; break; fi
done
if [ -z "$packaged" ]; then
  echo "private-cupsd.sh: cups-exec not found (install cups-daemon)" >&2
  exit 2
fi

mkdir -p "$dir"/{server,bin/backend,spool,tmp,cache,state,log}
chmod 0755 "$dir"
ln -sfn "$packaged/daemon" "$dir/bin/daemon"
ln -sfn "$packaged/notifier" "$dir/bin/notifier"

# A raw queue runs no filter, so the job reaches the backend as it was queued.
cat >"$dir/bin/backend/capture" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Test capture"'
  exit 0
fi
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then
  cat -- "$6" >"$out.part" || exit 1
else
  cat >"$out.part" || exit 1
fi
mv -f -- "$out.part" "$out"
BACKEND
# Mode 0700 and owned by the spooler's user: the backend runs with that user's rights.
chmod 0700 "$dir/bin/backend/capture"

cat >"$dir/server/cups-files.conf" <<CONF
ServerRoot $dir/server
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
Printcap $dir/state/printcap
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
CONF

cat >"$dir/server/cupsd.conf" <<CONF
Listen $socket
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF

exec "$cupsd" -f -c "$dir/server/cupsd.conf" -s "$dir/server/cups-files.conf" </dev/null
