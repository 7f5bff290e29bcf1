# Sourced by the scripts that need a virtual X server: start_x_server starts Xvfb and sets x_display to its
# name, stop_x_server ends it. Display numbers are tried from 99 up, as xvfb-run does, but the server itself
# claims each (a taken number makes it exit at once), so servers started side by side never share one.
# The numbers stay clear of :0, where the framework looks for a server when DISPLAY is not set.

x_server_pid=
x_display=

start_x_server() {
    local number ready_file
    ready_file=$(mktemp)
    for number in $(seq 99 199); do
        : >"$ready_file"
        # With -displayfd the server writes its number once it accepts connections; with -noreset it does not
        # start over (refusing connections meanwhile) each time its last client leaves.
        # The screen holds the editor at 300 % (1800 x 1140 and the title bar).
        Xvfb ":$number" -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp 3>"$ready_file" >/dev/null 2>&1 &
        x_server_pid=$!
        while kill -0 "$x_server_pid" 2>/dev/null && [ ! -s "$ready_file" ]; do
            sleep 0.05
        done
        if [ -s "$ready_file" ] && kill -0 "$x_server_pid" 2>/dev/null; then
            rm -f "$ready_file"
            x_display=":$number"
            return 0
        fi
        wait "$x_server_pid" 2>/dev/null || true
        x_server_pid=
    done
    rm -f "$ready_file"
    echo "no virtual X server (Xvfb) could be started" >&2
    return 1
}

stop_x_server() {
    if [ -n "$x_server_pid" ]; then
        kill "$x_server_pid" 2>/dev/null || true
        wait "$x_server_pid" 2>/dev/null || true
        x_server_pid=
    fi
}
