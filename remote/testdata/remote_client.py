# A remote control client of another make: connects, sends a command, and reads the lines and
# payloads until the CD+G frame has come; prints each line and the inflated frame's length
# and MD5.
import hashlib, socket, sys, zlib

PAYLOADS = {"600096", "600097", "600098", "600099"}
sock = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=30)
data = b""

def take(n):
    global data
    while len(data) < n:
        chunk = sock.recv(65536)
        if not chunk:
            sys.exit("closed")
        data += chunk
    out, data = data[:n], data[n:]
    return out

def line():
    global data
    while b"\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            sys.exit("closed")
        data += chunk
    out, _, data = data.partition(b"\n")
    return out.decode("cp1252")

sock.sendall(b"800|99\n")
while True:
    text = line()
    code, _, rest = text.partition("|")
    if code in PAYLOADS and rest != "0":
        payload = take(int(rest))
        if code == "600099":
            frame = zlib.decompress(payload)
            print("frame", len(frame), hashlib.md5(frame).hexdigest(), flush=True)
            break
        print(code, len(payload), flush=True)
    else:
        print(text[:40], flush=True)
