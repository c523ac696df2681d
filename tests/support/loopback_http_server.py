#!/usr/bin/env python3
"""A web server on loopback for the HTTP client's tests, started and stopped by CTest.

    loopback_http_server.py start FOLDER   serve until stopped (or for an hour at most)
    loopback_http_server.py stop FOLDER

`start` returns once every port listens. In FOLDER/loopback_http/ it writes loopback_http.txt: the
ports of plain HTTP, of HTTPS with a certificate from a test authority, and of HTTPS with a
certificate that nobody trusts; and loopback_ca.der, the test authority, which a test may trust.
Keys are made afresh at each start, so a trust granted in an earlier run does not carry over.

Paths, for any method: /method (the request's method), /file (the sample body with its length), /nolength (no length, ended by closing),
/cut (a length, part of the body, then the connection is cut), /moved (302 to /file), /found (302 that names no target),
/slow/NAME (a length of 1 MiB, of which 1 KiB follows every 50 ms until the client goes),
/textpack/weatherpanelbg/optresulttxt2_2.zip (a zip archive holding a result-text file with the one
page "loopbackpage"), /damagedpack/weatherpanelbg/optresulttxt2_2.zip (the first half of that archive),
/api/material/get?QUERY (the news material service: its answer that stops news pops, JSON),
PREFIX/api/material/get?QUERY (the answer NEWS_ANSWERS holds for PREFIX), anything else 404.
A request for a full http address (as a client asks a proxy) is served as its path.
The sample body is byte i = i % 251, 5000 bytes.
"""
import io
import os
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time
import zipfile

BODY = bytes(i % 251 for i in range(5000))
LIFETIME_SECONDS = 3600
SLOW_LENGTH = 1024 * 1024
TEXT_PACK_XML = (
    '<?xml version="1.0" encoding="utf-8"?>\n<config>\n'
    '  <page name="loopbackpage" random="1"><t type="1" txt="Served text XXX" btntxt="Go" cmd="/go"/></page>\n'
    '</config>\n').encode("utf-8")


def text_pack():
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as pack:
        pack.writestr("optresulttxt2.xml", TEXT_PACK_XML)
    return buffer.getvalue()


TEXT_PACK = text_pack()
NEWS_PATH = "/api/material/get"
NEWS_ANSWERS = {
    "": b'{"resp_common": {"ret": 0}, "material": {"acc": 0}}',
    "/show": b'{"resp_common": {"ret": 0}, "material": {"acc": 1}}',
    "/notjson": b"<html>busy</html>",
    "/nomaterial": b'{"resp_common": {"ret": 7}}',
    "/nocommon": b'{"other": 1}',
}


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """A test authority and a server certificate it signed, and a self-signed stranger."""
    ext = os.path.join(folder, "loopback_ext.cnf")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                "extendedKeyUsage=serverAuth\n")
    key = ["-newkey", "rsa:2048", "-nodes"]
    openssl("req", "-x509", *key, "-keyout", "ca.key", "-out", "ca.pem", "-days", "3",
            "-subj", "/CN=Loopback Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)
    openssl("req", *key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost", cwd=folder)
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "3", "-extfile", ext, cwd=folder)
    openssl("req", "-x509", *key, "-keyout", "stranger.key", "-out", "stranger.pem", "-days", "3",
            "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", cwd=folder)
    openssl("x509", "-in", "ca.pem", "-outform", "DER", "-out", "loopback_ca.der", cwd=folder)


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None, None
        data += chunk
        if len(data) > 65536:
            return None, None
    line = data.split(b"\r\n", 1)[0].decode("latin-1").split()
    if len(line) < 2:
        return None, None
    method, path = line[0], line[1]
    # A request for a full address comes through us as a proxy: we serve it ourselves.
    if path.startswith("http://"):
        path = "/" + path[len("http://"):].partition("/")[2]
    return method, path


def respond(conn, method, path):
    head = "HTTP/1.1 %s\r\nCache-Control: no-store\r\nConnection: close\r\n"
    if path == "/method":
        conn.sendall((head % "200 OK" + "Content-Length: %d\r\n\r\n%s" % (len(method), method)).encode())
    elif path == "/file":
        conn.sendall((head % "200 OK" + "Content-Length: %d\r\n\r\n" % len(BODY)).encode() + BODY)
    elif path == "/nolength":
        conn.sendall((head % "200 OK" + "\r\n").encode() + BODY)
    elif path == "/cut":
        conn.sendall((head % "200 OK" + "Content-Length: %d\r\n\r\n" % len(BODY)).encode() + BODY[:2000])
    elif path.startswith("/slow/"):
        conn.sendall((head % "200 OK" + "Content-Length: %d\r\n\r\n" % SLOW_LENGTH).encode())
        for _ in range(SLOW_LENGTH // 1024):
            conn.sendall(bytes(1024))
            time.sleep(0.05)
    elif path in ("/textpack/weatherpanelbg/optresulttxt2_2.zip", "/damagedpack/weatherpanelbg/optresulttxt2_2.zip"):
        pack = TEXT_PACK if path.startswith("/textpack/") else TEXT_PACK[:len(TEXT_PACK) // 2]
        conn.sendall((head % "200 OK" + "Content-Length: %d\r\n\r\n" % len(pack)).encode() + pack)
    elif NEWS_PATH + "?" in path and path.partition(NEWS_PATH + "?")[0] in NEWS_ANSWERS:
        text = NEWS_ANSWERS[path.partition(NEWS_PATH + "?")[0]]
        conn.sendall((head % "200 OK" + "Content-Length: %d\r\n\r\n" % len(text)).encode() + text)
    elif path == "/moved":
        conn.sendall((head % "302 Found" + "Location: /file\r\nContent-Length: 0\r\n\r\n").encode())
    elif path == "/found":
        conn.sendall((head % "302 Found" + "Content-Length: 0\r\n\r\n").encode())
    else:
        text = b"not here"
        conn.sendall((head % "404 Not Found" + "Content-Length: %d\r\n\r\n" % len(text)).encode() + text)


def serve_connection(conn, context):
    try:
        conn.settimeout(30)
        if context:
            conn = context.wrap_socket(conn, server_side=True)
        method, path = read_request(conn)
        if path:
            respond(conn, method, path)
        try:
            conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
    except (OSError, ssl.SSLError):
        pass  # a client that refuses our certificate ends here
    finally:
        conn.close()


def listen():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    s.listen(32)
    return s


def accept_loop(sock, context):
    while True:
        conn, _ = sock.accept()
        threading.Thread(target=serve_connection, args=(conn, context), daemon=True).start()


def tls_context(folder, cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, cert), os.path.join(folder, key))
    return context


def run(folder, ready_fd):
    sockets = [listen(), listen(), listen()]
    contexts = [None, tls_context(folder, "server.pem", "server.key"),
                tls_context(folder, "stranger.pem", "stranger.key")]
    ports = " ".join(str(s.getsockname()[1]) for s in sockets)
    with open(os.path.join(folder, "loopback_http.tmp"), "w") as f:
        f.write(ports + "\n")
    os.replace(os.path.join(folder, "loopback_http.tmp"), os.path.join(folder, "loopback_http.txt"))
    for s, c in zip(sockets, contexts):
        threading.Thread(target=accept_loop, args=(s, c), daemon=True).start()
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    os.write(ready_fd, b"ready\n")
    os.close(ready_fd)
    threading.Event().wait()


def stop(folder):
    try:
        with open(os.path.join(folder, "loopback_http.pid")) as f:
            pid = int(f.read().strip())
        os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError):
        pass
    for name in ("loopback_http.pid", "loopback_http.txt"):
        try:
            os.remove(os.path.join(folder, name))
        except OSError:
            pass


def start(folder):
    folder = os.path.join(os.path.abspath(folder), "loopback_http")
    os.makedirs(folder, exist_ok=True)
    stop(folder)
    make_certificates(folder)
    read_fd, write_fd = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read_fd)
        os.setsid()
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        try:
            run(folder, write_fd)
        finally:
            os._exit(1)
    os.close(write_fd)
    with open(os.path.join(folder, "loopback_http.pid"), "w") as f:
        f.write("%d\n" % pid)
    with os.fdopen(read_fd) as ready:
        if ready.readline().strip() != "ready":
            sys.exit("the loopback web server did not start")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    if sys.argv[1] == "start":
        start(sys.argv[2])
    else:
        stop(os.path.join(sys.argv[2], "loopback_http"))


if __name__ == "__main__":
    main()
