#!/usr/bin/python3
"""Loopback FTP server for the uploader tests (Debian python3-pyftpdlib).

usage: ftp_server.py ROOT [--tls PEM] [--throttle BYTES_PER_S] [--bad-size]
Listens on 127.0.0.1 at a free port, user "kapto" password "secret" with full
rights in ROOT, prints "READY <port>" when it accepts connections and logs every
command to stderr.
  --tls PEM     explicit TLS offered and required on control and data connections
  --throttle N  uploads are received at no more than N bytes per second
  --bad-size    SIZE answers one byte more than the file holds
"""
import argparse
import logging
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("root")
parser.add_argument("--tls")
parser.add_argument("--throttle", type=int, default=0)
parser.add_argument("--bad-size", action="store_true")
args = parser.parse_args()

logging.basicConfig(level=logging.DEBUG, format="%(message)s")

authorizer = DummyAuthorizer()
authorizer.add_user("kapto", "secret", args.root, perm="elradfmwMT")


class FixedTlsDTP(TLS_DTPHandler):
    # pyftpdlib 1.5.7 drops a TLS data connection that becomes readable before
    # STOR arrives (libcurl connects first); keep reading while the handshake runs.
    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


class ThrottledDTP(ThrottledDTPHandler):
    read_limit = args.throttle


if args.tls:
    class Handler(TLS_FTPHandler):
        certfile = args.tls
        tls_control_required = True
        tls_data_required = True
        dtp_handler = FixedTlsDTP
else:
    class Handler(FTPHandler):
        if args.throttle:
            dtp_handler = ThrottledDTP

Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0  # answer a wrong password at once

if args.bad_size:
    def ftp_SIZE(self, path):
        self.respond("213 %d" % (os.path.getsize(path) + 1))
    Handler.ftp_SIZE = ftp_SIZE

server = FTPServer(("127.0.0.1", 0), Handler)
print("READY %d" % server.socket.getsockname()[1], flush=True)
server.serve_forever()
