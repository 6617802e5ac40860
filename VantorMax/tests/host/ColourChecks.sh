# Colour checks of rendered images for the host-driven render tests (sourced).

# The mean red, green and blue of an image, or of its part $2 (WxH+X+Y) when given.
meanColour() {
    oiiotool "$1" ${2:+--cut "$2"} --printstats |
        sed -n 's/^ *Stats Avg: *\([0-9.e+-]*\) \([0-9.e+-]*\) \([0-9.e+-]*\).*/\1 \2 \3/p'
}

# Whether the colour "$1" (three numbers) is the colour "$2" within $3 in each channel (0.001 when not given).
sameColour() {
    awk -v g="$1" -v e="$2" -v d="${3:-0.001}" 'BEGIN { n = split(g, a, " "); split(e, b, " "); if (n != 3) exit 1;
        for (i = 1; i <= 3; ++i) if (a[i] - b[i] > d || b[i] - a[i] > d) exit 1 }'
}

# Whether the mean colour of the image $1 (of its part $2 when that is not empty) is "$3" within $4 (0.001 when not
# given): says what it found, and sets `failed` when it is not.
expectColour() {
    local got
    got=$(meanColour "$1" "$2")
    echo "$(basename "$1")${2:+ $2}: $got, expected $3"
    if ! sameColour "$got" "$3" "${4:-0.001}"; then
        echo "$(basename "$1")${2:+ $2}: wrong colour"
        failed=1
    fi
}
