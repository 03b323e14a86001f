#!/bin/sh
# Usage: with-private-dns.sh ZONEFILE COMMAND [ARGS...]
# Runs a command in private mount and network namespaces whose only name server is
# dns-server.py on 127.0.0.1, answering from ZONEFILE (see that script for its syntax), so
# a test looks up DKIM keys through the real resolver without the network. Needs root.
# The command finds the zone file's absolute path in KADRUN_TEST_DNS_ZONE and may add
# records to it while it runs; the file is emptied first. Exits with the command's status, or 1 if the setup failed.
fail() { echo "with-private-dns: $*" >&2; exit 1; }
[ $# -ge 2 ] || fail "usage: $0 ZONEFILE COMMAND [ARGS...]"

if [ -z "${KADRUN_PRIVATE_DNS_INSIDE:-}" ]; then
  unshare -mn true || fail "cannot create private mount and network namespaces (unshare -mn; needs root)"
  KADRUN_PRIVATE_DNS_INSIDE=1 exec unshare -mn /bin/sh "$0" "$@"
fi
unset KADRUN_PRIVATE_DNS_INSIDE # a nested harness must make its own namespaces

# Each run starts with an empty zone: the test publishes what it needs.
mkdir -p "$(dirname "$1")" && : >"$1" || fail "cannot create zone file $1"
zone=$(realpath "$1") || fail "cannot resolve zone file path $1"
shift
folder=$(mktemp -d) || fail "cannot create a temporary folder"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$folder"' EXIT
trap 'exit 143' TERM INT HUP # so the EXIT trap still stops the server

ip link set lo up || fail "cannot bring up the loopback interface"
printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' >"$folder/resolv.conf"
mount --bind "$folder/resolv.conf" /etc/resolv.conf || fail "cannot bind-mount a private /etc/resolv.conf"

# The server says "ready" once bound; if it dies first, the fifo reads end-of-file instead.
mkfifo "$folder/ready" || fail "cannot create a fifo in $folder"
/usr/bin/python3 "$(dirname "$0")/dns-server.py" "$zone" >"$folder/ready" &
server=$!
read -r line <"$folder/ready"
[ "$line" = ready ] || fail "the DNS server did not start (see its messages above)"

export KADRUN_TEST_DNS_ZONE="$zone"
"$@"
exit $?
