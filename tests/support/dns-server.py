#!/usr/bin/python3
# A tiny DNS server for tests, on 127.0.0.1:53 (run it inside a private network namespace,
# see with-private-dns.sh). It answers from the zone file given as first argument, read again
# on every query so a test can add records while the server runs. Zone file lines:
#   NAME TXT "text"   one TXT record; text over 255 bytes is split into character-strings
#   NAME NXDOMAIN | SERVFAIL | NODATA   that answer code (NODATA: NOERROR, empty answer)
#   NAME SILENT       no reply at all, so the client times out
# Names match case-insensitively, with or without the final dot; unknown names get NXDOMAIN.
# Also listens on TCP, where a resolver retries when a UDP answer had to be truncated.
import ctypes
import signal
import socket
import sys
import threading

import dns.exception
import dns.flags
import dns.message
import dns.rcode
import dns.rdataclass
import dns.rdatatype
import dns.rdtypes.ANY.TXT
import dns.rrset

ADDRESS = ("127.0.0.1", 53)
CODES = {"NXDOMAIN": dns.rcode.NXDOMAIN, "SERVFAIL": dns.rcode.SERVFAIL, "NODATA": dns.rcode.NOERROR}


def read_zone(path):
    """Maps each lower-cased name without its final dot to a list of TXT texts, or a keyword."""
    zone = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, kind, *rest = line.split(None, 2) + [""]
            name, kind = name.lower().rstrip("."), kind.upper()
            if kind == "TXT":
                text = rest[0].strip()
                if len(text) < 2 or text[0] != '"' or text[-1] != '"':
                    raise ValueError(f"TXT text needs double quotes: {line}")
                texts = zone.get(name)
                zone[name] = (texts if isinstance(texts, list) else []) + [text[1:-1]]
            elif kind in CODES or kind == "SILENT":
                zone[name] = kind
            else:
                raise ValueError(f"unknown record kind: {line}")
    return zone


def txt_rdata(text):
    data = text.encode("utf-8")
    chunks = [data[i:i + 255] for i in range(0, len(data), 255)] or [b""]
    return dns.rdtypes.ANY.TXT.TXT(dns.rdataclass.IN, dns.rdatatype.TXT, chunks)


def answer(wire, path, max_size):
    """Returns the reply to one query in wire format, or None to stay silent."""
    try:
        query = dns.message.from_wire(wire)
        response = dns.message.make_response(query)
    except Exception:
        return None  # not a query we could even address a reply to
    response.flags |= dns.flags.AA  # glibc takes an empty non-authoritative answer for a lame server
    if len(query.question) != 1:
        response.set_rcode(dns.rcode.FORMERR)
        return response.to_wire()
    question = query.question[0]
    try:
        entry = read_zone(path).get(question.name.to_text(omit_final_dot=True).lower())
    except (OSError, ValueError) as error:
        print(f"dns-server: {error}", file=sys.stderr, flush=True)
        entry = "SERVFAIL"
    if entry == "SILENT":
        return None
    if entry is None:
        response.set_rcode(dns.rcode.NXDOMAIN)
    elif isinstance(entry, str):
        response.set_rcode(CODES[entry])
    elif question.rdtype == dns.rdatatype.TXT:
        response.answer.append(dns.rrset.from_rdata_list(question.name, 60, [txt_rdata(t) for t in entry]))
    if query.edns >= 0:
        max_size = max(max_size, query.payload)
    try:
        return response.to_wire(max_size=max_size)
    except dns.exception.TooBig:
        response.answer.clear()
        response.flags |= dns.flags.TC
        return response.to_wire()


def serve_udp(sock, path):
    while True:
        try:
            wire, client = sock.recvfrom(65535)
            reply = answer(wire, path, 512)
            if reply is not None:
                sock.sendto(reply, client)
        except Exception as error:  # one bad query must not stop the server
            print(f"dns-server: {error!r}", file=sys.stderr, flush=True)


def receive(conn, size):
    data = b""
    while len(data) < size:
        more = conn.recv(size - len(data))
        if not more:
            raise EOFError
        data += more
    return data


def serve_tcp_client(conn, path):
    with conn:
        try:
            while True:
                reply = answer(receive(conn, int.from_bytes(receive(conn, 2), "big")), path, 65535)
                if reply is not None:
                    conn.sendall(len(reply).to_bytes(2, "big") + reply)
        except EOFError:
            pass
        except Exception as error:
            print(f"dns-server: {error!r}", file=sys.stderr, flush=True)


def serve_tcp(sock, path):
    while True:
        conn, _ = sock.accept()
        threading.Thread(target=serve_tcp_client, args=(conn, path), daemon=True).start()


def main():
    path = sys.argv[1]
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG: never outlive the harness
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind(ADDRESS)
    tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    tcp.bind(ADDRESS)
    tcp.listen()
    threading.Thread(target=serve_tcp, args=(tcp, path), daemon=True).start()
    print("ready", flush=True)
    serve_udp(udp, path)


if __name__ == "__main__":
    main()
