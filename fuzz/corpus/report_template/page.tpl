"<html><head><title>Songs</title></head>",
"<body><b><div><table border=1>"
