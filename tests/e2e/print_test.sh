#!/usr/bin/env bash
# Printing end to end through a private CUPS server whose default printer writes PostScript to a
# file of the test's own: a Ping of 200 addresses is previewed (screenshot), printed, and the
# pages read back (page count, the page header and footer on each page, every row printed once).
. "$(dirname "$0")/lib.sh"

for tool in cupsd lpadmin ps2pdf pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing (scripts/setup.sh installs it)"; exit 0; }
done

# ---- A private CUPS server: its own configuration, spool, socket and output file -----------
cups_dir=$(mktemp -d /tmp/vxcups.XXXXXX)
chmod 755 "$cups_dir"
mkdir -p "$cups_dir"/{root,spool,cache,state,log,out,tmp}
chmod 1777 "$cups_dir/tmp"
chown lp "$cups_dir/out" 2>/dev/null || chmod 1777 "$cups_dir/out"
cat >"$cups_dir/cupsd.conf" <<CONF
Listen $cups_dir/cups.sock
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$cups_dir/cups-files.conf" <<CONF
ServerRoot $cups_dir/root
RequestRoot $cups_dir/spool
CacheDir $cups_dir/cache
StateDir $cups_dir/state
TempDir $cups_dir/tmp
ErrorLog $cups_dir/log/error_log
AccessLog $cups_dir/log/access_log
PageLog $cups_dir/log/page_log
FileDevice Yes
User lp
Group lp
CONF
cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" &
cups_pid=$!
stop_cups() {
  kill "$cups_pid" 2>/dev/null && wait "$cups_pid" 2>/dev/null
  rm -rf "$cups_dir"
}
trap 'stop_cups; vx_cleanup' EXIT
check "cupsd listens" vx_until 10 test -S "$cups_dir/cups.sock"
out_ps=$cups_dir/out/job.ps
check "printer added" lpadmin -h "$cups_dir/cups.sock" -p VxPrinter -E -v "file://$out_ps" \
  -m drv:///sample.drv/generic.ppd
check "printer is the default" lpadmin -h "$cups_dir/cups.sock" -d VxPrinter
export CUPS_SERVER=$cups_dir/cups.sock

# ---- A Ping of 200 addresses, left open ---------------------------------------------------
vx_reg_reset
vx_start "Client=Ping?Address=127.0.0.1-127.0.0.200?Tasks=50?Packets=1?Timeout=1?Delay=0?Activate?TopLeftX=120?TopLeftY=80"
first=$VX_LAST_PID
check "main window" vx_wait_main
P=
ping_frame() { P=$(frame_title Ping); [ -n "$P" ]; }
check "Ping window" vx_until 30 ping_frame
rows() { vx_driver cells "$P" 0 | tr -d '\r' | grep -c '127\.0\.0\.'; }
run_over() { [ "$(rows)" -ge 200 ] && vx_driver button "$P" 33200 | grep -q "^enabled"; }
check "the run ends with 200 rows" vx_until 120 run_over

# ---- Print Preview: its own window, page 1 first, Next turns the page ----------------------
vx_driver command "$P" 57609 >/dev/null
preview() { vx_driver list VantorixPrintPreview | tr -d '\r' | head -n1; }
has_preview() { preview | grep -q "Page 1 of"; }
check "Print Preview opens at page 1" vx_until 20 has_preview
title=$(preview)
pages=$(echo "$title" | sed -E 's/.* of ([0-9]+)$/\1/')
check "preview title names the client ($title)" bash -c "[[ '$title' == 'Ping - Print Preview - Page 1 of '* ]]"
check "several pages for 200 rows ($pages)" test "${pages:-0}" -ge 2
shots=$(cd "$VX_BIN/.." && pwd)/screenshots
mkdir -p "$shots"
file=$(winepath -w "$shots/print_preview.bmp" 2>/dev/null || echo "Z:${shots//\//\\}\\print_preview.bmp")
check "preview screenshot" vx_until 10 vx_driver shot "$title" "$file"
check "preview screenshot shows a page, not one colour" python3 "$(dirname "$0")/bmp2png.py" --check "$shots/print_preview.bmp"
python3 "$(dirname "$0")/bmp2png.py" "$shots/print_preview.bmp" && rm -f "$shots/print_preview.bmp"
vx_driver click "$title" 102 >/dev/null
on_page2() { preview | grep -q "Page 2 of $pages\$"; }
check "Next Page shows page 2" vx_until 10 on_page2
vx_driver close "$(preview)" >/dev/null

# ---- Print: the dialog's OK, the job spooled by CUPS into the test's file ------------------
vx_driver command "$P" 57607 >/dev/null
check "print dialog" vx_driver wait Print 20000
vx_driver press Print 1 >/dev/null
printed() { status "$P" | grep -q "Printed $pages pages"; }
check "status says the pages were printed" vx_until 60 printed
check "CUPS wrote the job" vx_until 60 test -s "$out_ps"
job_done() { [ -z "$(lpstat -h "$cups_dir/cups.sock" -o 2>/dev/null)" ]; }
check "CUPS finished the job" vx_until 60 job_done
pdf=$cups_dir/job.pdf
check "PostScript converts to PDF" ps2pdf "$out_ps" "$pdf"
got_pages=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
check "the PDF has the previewed page count ($got_pages of $pages)" test "$got_pages" = "$pages"
all_text=
for ((p = 1; p <= ${got_pages:-0}; p++)); do
  text=$(pdftotext -layout -f "$p" -l "$p" "$pdf" - 2>/dev/null)
  check "page $p has the header" bash -c "grep -q ': Ping' <<<\"\$1\" && grep -q 'Vantorix Version' <<<\"\$1\"" _ "$text"
  check "page $p has its number" bash -c "grep -q 'Page $p\$' <<<\"\$1\" || grep -q 'Page $p ' <<<\"\$1\"" _ "$text"
  all_text+=$text$'\n'
done
pdftotext -layout -f 1 -l 1 "$pdf" - | head -20
check "page 1 starts with the parameter lines" bash -c "pdftotext -f 1 -l 1 '$pdf' - | grep -q '^Address Range: 127.0.0.1-127.0.0.200'"
# Rows are worded as File Save's text format: "#1 127.0.0.1 (localhost): Echo Reply, ...".
row_count=$(grep -cE '^ *#[0-9]+ 127\.0\.0\.[0-9]+ ' <<<"$all_text")
distinct=$(grep -oE '^ *#[0-9]+ 127\.0\.0\.[0-9]+ ' <<<"$all_text" | sort -u | wc -l)
check "every row printed once (200: $row_count lines, $distinct distinct)" test "$row_count" = 200 -a "$distinct" = 200

vx_driver command VantorixWnd 32700 >/dev/null
vx_wait_exit "$first" 30
check "ends with 0" test "$VX_RC" = 0
vx_done
