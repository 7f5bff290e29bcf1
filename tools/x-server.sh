# Sourced by the scripts that need a virtual X server: start_x_server starts Xvfb and exports DISPLAY,
# stop_x_server ends it. Xvfb picks a free display number itself (-displayfd) and reports it once it accepts
# connections, so servers started side by side never race for a number.

x_server_pid=

start_x_server() {
    local number_file number=
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    x_server_pid=$!
    for _ in $(seq 1 200); do
        number=$(head -n 1 "$number_file")
        if [ -n "$number" ] && [ "$(wc -l <"$number_file")" -ge 1 ]; then
            break
        fi
        number=
        kill -0 "$x_server_pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$number_file"
    if [ -z "$number" ]; then
        echo "the virtual X server (Xvfb) did not start" >&2
        stop_x_server
        return 1
    fi
    export DISPLAY=":$number"
}

stop_x_server() {
    if [ -n "$x_server_pid" ]; then
        kill "$x_server_pid" 2>/dev/null || true
        wait "$x_server_pid" 2>/dev/null || true
        x_server_pid=
    fi
}
