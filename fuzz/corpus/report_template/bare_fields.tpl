<html>, <body> ,"quoted, with comma"tail
	<table>