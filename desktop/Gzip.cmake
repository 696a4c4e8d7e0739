# cmake -DINPUT=<file> -DOUTPUT=<file.gz> -P Gzip.cmake: one file compressed with gzip.
file(ARCHIVE_CREATE OUTPUT "${OUTPUT}" PATHS "${INPUT}" FORMAT raw COMPRESSION GZip)
