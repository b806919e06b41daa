# The statistics of a document against counting its words with tr, sort and uniq.
# Prints "name|ours|tool" lines; qt, doc and work come from bench/run.sh.
tool="tr -cs 'A-Za-z0-9' '\\n' < $doc | sort | uniq -c > $work/out-t.txt"
echo "analyze|$qt analyze < $doc > $work/out-q.txt|$tool"
echo "analyze-csv|$qt analyze --csv-dir $work < $doc > $work/out-q.txt|$tool"
