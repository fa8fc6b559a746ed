#!/usr/bin/env python3
"""Holds COUNT slow connections open to a loopback server for SECONDS: each
sends a request one byte a second and never finishes it. A connection the
server closes is opened again, so COUNT stay open the whole time. The
connections come from 127.0.0.2 upwards, PER_ADDRESS from each, so that a
per-address limit does not simply turn them away.

    slow-clients.py PORT COUNT SECONDS [PER_ADDRESS]
"""
import socket
import sys
import time

port, count, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
per_address = int(sys.argv[4]) if len(sys.argv) > 4 else 50
head = b"POST /typing/regist.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 400\r\n\r\n" + b"x" * 400


def open_one(i):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.%d" % (2 + i // per_address), 0))
    s.setblocking(False)
    try:
        s.connect(("127.0.0.1", port))
    except BlockingIOError:
        pass
    return [s, 0]


conns = [open_one(i) for i in range(count)]
reopened = 0
end = time.time() + seconds
while time.time() < end:
    for i, c in enumerate(conns):
        try:
            c[0].send(head[c[1] % len(head):c[1] % len(head) + 1])
            c[1] += 1
        except (BlockingIOError, InterruptedError):
            pass
        except OSError:
            c[0].close()
            conns[i] = open_one(i)
            reopened += 1
    time.sleep(1.0)
for c in conns:
    c[0].close()
print("slow connections: %d held, %d reopened after the server closed them" % (count, reopened))
