#!/usr/bin/env python3
"""A small stand-in for the Cloud at Cost file service, for the tests.

It serves the pages the backend uses: the login page (session cookie), the login form, the
paged list of uploaded files, download and delete by file code, the multipart upload and the
logout. It listens on 127.0.0.1 only, on a free port it writes to --port-file once it accepts.

The store lives in --root: index.txt holds one "code name" line per file in upload order, and
files/<code> the bytes. The server reads the index on every request, so a test may seed or
inspect it between requests. requests.log gets one "METHOD path" line per request.

--fault takes comma-separated names that make one page misbehave (see FAULTS).
"""
import argparse
import email.parser
import email.policy
import html
import os
import secrets
import ssl
import string
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FAULTS = {
    "login-changed": "the members page has no logout button",
    "listing-garbage": "listing pages are cut-off markup without a file table",
    "listing-no-heading": "the file table has no \"File Name\" column",
    "listing-ignores-page": "every listing page shows page 1",
    "upload-short-answer": "the upload answer is too short",
    "upload-bad-start": "the upload answer does not start with 1|",
    "delete-refused": "deletes are answered n",
    "download-missing": "downloads answer 404",
    "die-on-upload": "the server exits while an upload arrives",
}

CODE_CHARS = string.ascii_lowercase + string.digits
LOCK = threading.Lock()


class Store:
    def __init__(self, root):
        self.root = root
        os.makedirs(os.path.join(root, "files"), exist_ok=True)
        self.index = os.path.join(root, "index.txt")
        if not os.path.exists(self.index):
            open(self.index, "w").close()

    def entries(self):
        with open(self.index, encoding="utf-8") as f:
            return [tuple(line.rstrip("\n").split(" ", 1)) for line in f if " " in line]

    def save(self, entries):
        tmp = self.index + ".new"
        with open(tmp, "w", encoding="utf-8") as f:
            for code, name in entries:
                f.write(f"{code} {name}\n")
        os.replace(tmp, self.index)

    def find(self, code):
        code = code.lower()
        for c, name in self.entries():
            if c == code:
                return name
        return None

    def add(self, name, data):
        code = "".join(secrets.choice(CODE_CHARS) for _ in range(25))
        with open(os.path.join(self.root, "files", code), "wb") as f:
            f.write(data)
        self.save(self.entries() + [(code, name)])
        return code

    def read(self, code):
        with open(os.path.join(self.root, "files", code.lower()), "rb") as f:
            return f.read()

    def delete(self, code):
        code = code.lower()
        entries = self.entries()
        kept = [e for e in entries if e[0] != code]
        if len(kept) == len(entries):
            return False
        self.save(kept)
        os.remove(os.path.join(self.root, "files", code))
        return True


def page(title, body, logged_in):
    nav = '<nav><a href="/user/logout.php">LOGOUT</a></nav>' if logged_in else ""
    return (f"<!DOCTYPE html>\n<html><head><title>{title}</title></head>\n<body>{nav}\n"
            f"{body}\n</body></html>\n")


LOGIN_FORM = ('<form method="post" action="/user/manage-check.php">'
              '<input name="username"><input type="password" name="password">'
              '<input type="submit" name="submit" value="Login"></form>')


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "cac-test-site"

    def log_message(self, fmt, *args):
        pass

    # --- plumbing -----------------------------------------------------------------------------
    def fault(self, name):
        return name in self.server.faults

    def record(self):
        with open(os.path.join(self.server.root, "requests.log"), "a", encoding="utf-8") as f:
            f.write(f"{self.command} {self.path}\n")

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def send(self, status, data, content_type="text/html; charset=utf-8", cookies=()):
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for c in cookies:
            self.send_header("Set-Cookie", c)
        self.end_headers()
        self.wfile.write(data)

    def redirect(self, where):
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def session(self):
        for part in (self.headers.get("Cookie") or "").split(";"):
            key, _, value = part.strip().partition("=")
            if key == "PHPSESSID" and value in self.server.sessions:
                return value
        return None

    def logged_in(self):
        sid = self.session()
        return sid is not None and self.server.sessions[sid]

    # --- pages --------------------------------------------------------------------------------
    def do_GET(self):
        self.route(b"")

    def do_POST(self):
        if self.path.startswith("/upload.php") and self.fault("die-on-upload"):
            self.record()
            self.rfile.read(64)
            os._exit(3)
        self.route(self.body())

    def route(self, data):
        self.record()
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        with LOCK:
            if url.path == "/user/login.php":
                return self.login_page()
            if url.path == "/user/manage-check.php":
                return self.login(data)
            if not self.logged_in():
                return self.redirect("/user/login.php")
            if url.path == "/user/uploaded_files.php":
                form = urllib.parse.parse_qs(data.decode("utf-8", "replace"))
                if form.get("act") == ["1"]:
                    return self.delete(form.get("filecode", [""])[0])
                return self.listing(query.get("p", ["1"])[0])
            if url.path == "/user/download.php":
                return self.download(query.get("filecode", [""])[0])
            if url.path == "/upload.php" and self.command == "POST":
                return self.upload(data)
            if url.path == "/user/logout.php":
                del self.server.sessions[self.session()]
                return self.send(200, page("Logged out", "<p>Bye.</p>", False), cookies=["PHPSESSID=deleted; Path=/"])
        self.send(404, page("Not found", "<p>No such page.</p>", False))

    def login_page(self):
        sid = secrets.token_hex(16)
        self.server.sessions[sid] = False
        self.send(200, page("Login", LOGIN_FORM, False),
                  cookies=[f"PHPSESSID={sid}; Path=/; HttpOnly", "lang=en; Path=/"])

    def login(self, data):
        form = urllib.parse.parse_qs(data.decode("utf-8", "replace"), keep_blank_values=True)
        sid = self.session()
        ok = (sid is not None and "submit" in form and form.get("username") == [self.server.user]
              and form.get("password") == [self.server.password])
        if not ok:
            return self.send(200, page("Login", "<p>Wrong username or password.</p>" + LOGIN_FORM, False))
        self.server.sessions[sid] = True
        members = "<p>Welcome to your files.</p>"
        if self.fault("login-changed"):
            return self.send(200, page("Members", members + '<a href="/user/logout.php">Sign out</a>', False))
        self.send(200, page("Members", members, True))

    def listing(self, p):
        try:
            number = max(1, int(p))
        except ValueError:
            number = 1
        if self.fault("listing-ignores-page"):
            number = 1
        if self.fault("listing-garbage"):
            return self.send(200, "<html><body><table><thead><tr><th>File Name<tbody><tr data-filecode=\"x")
        size = self.server.page_size
        rows = self.server.store.entries()[(number - 1) * size:number * size]
        heading = "Name" if self.fault("listing-no-heading") else "File Name"
        lines = ['<table class="files">',
                 f'<thead><tr><th>#</th><th>{heading}</th><th>Size</th><th>Action</th></tr></thead>',
                 "<tbody>"]
        for i, (code, name) in enumerate(rows, start=(number - 1) * size + 1):
            length = len(self.server.store.read(code))
            lines.append(f'<TR Data-FileCode="{code.upper()}">\n <td>{i}</td><td>{html.escape(name)}</td>'
                         f'<td>{length}</td><td><a href="#" class="del">Delete</a></td></TR>')
        lines.append("</tbody></table>")
        if rows:
            lines.append(f'<a href="?p={number + 1}">Next</a>')
        self.send(200, page("Uploaded files", "\n".join(lines), True))

    def download(self, code):
        if self.fault("download-missing") or self.server.store.find(code) is None:
            return self.send(404, page("Not found", "<p>No such file.</p>", True))
        self.send(200, self.server.store.read(code), "application/octet-stream")

    def delete(self, code):
        if self.fault("delete-refused"):
            return self.send(200, "n", "text/plain")
        self.send(200, "y" if self.server.store.delete(code) else "n", "text/plain")

    def upload(self, data):
        if self.headers.get("X-Requested-With") != "XMLHttpRequest":
            return self.send(400, "missing X-Requested-With", "text/plain")
        head = f"Content-Type: {self.headers.get('Content-Type')}\r\n\r\n".encode("latin-1")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + data)
        fields = {}
        for part in message.iter_parts() if message.is_multipart() else []:
            fields[part.get_param("name", header="content-disposition")] = part
        if set(fields) != {"days", "downloads", "password", "file"} or not fields["file"].get_filename():
            return self.send(200, "0|form fields missing", "text/plain")
        code = self.server.store.add(fields["file"].get_filename(), fields["file"].get_payload(decode=True) or b"")
        if self.fault("upload-short-answer"):
            return self.send(200, "1|" + code[:10], "text/plain")
        if self.fault("upload-bad-start"):
            return self.send(200, "0|" + code, "text/plain")
        self.send(200, "1|" + code, "text/plain")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True)
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--port", type=int, default=0, help="0 picks a free port")
    ap.add_argument("--user", default="alice")
    ap.add_argument("--password", default="s3cret pass&word")
    ap.add_argument("--page-size", type=int, default=2)
    ap.add_argument("--fault", default="", help="comma-separated: " + ", ".join(FAULTS))
    ap.add_argument("--cert", help="serve https with this certificate (PEM)")
    ap.add_argument("--key", help="the certificate's key (PEM)")
    args = ap.parse_args()

    faults = {f for f in args.fault.split(",") if f}
    unknown = faults - set(FAULTS)
    if unknown:
        sys.exit(f"unknown fault: {', '.join(sorted(unknown))}")

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.root = args.root
    server.store = Store(args.root)
    server.sessions = {}
    server.user, server.password = args.user, args.password
    server.page_size = args.page_size
    server.faults = faults
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)

    tmp = args.port_file + ".new"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
