# The README as the Windows packages carry it: one HTML page beside the programs, its pictures
# in docs\. Run as a script:
#   cmake -DCMARK=cmark-gfm -DREADME=README.md -DOUTPUT=README.html -P readme_html.cmake
execute_process(COMMAND ${CMARK} --to html -e table -e autolink -e strikethrough ${README}
                OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CMARK} could not render ${README}")
endif()
# The builder's pages do not come with the programs: their links become plain text.
string(REGEX REPLACE "<a href=\"docs/[^\"]*\\.md\">([^<]*)</a>" "\\1" body "${body}")
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>Loopset manual</title>
<style>
body { font-family: Segoe UI, sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.3em 0.6em; vertical-align: top; }
img { max-width: 100%; }
pre, code { font-family: Consolas, monospace; background: #f4f4f4; }
pre { padding: 0.5em; overflow-x: auto; }
</style>
</head>
<body>
${body}</body>
</html>
")
