# Sourced by scripts/run and bench/mqtt_latency.sh: start_broker DIR starts the Debian mosquitto
# broker (anonymous, loopback only, no persistence, no system service) on a free port with its
# config and log in DIR, waits until it accepts, and sets broker_port and broker_pid.
start_broker() {
  local dir="$1"
  broker_port="$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); })')"
  printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$broker_port" >"$dir/mosquitto.conf"
  /usr/sbin/mosquitto -c "$dir/mosquitto.conf" >"$dir/mosquitto.log" 2>&1 &
  broker_pid=$!
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$broker_port") 2>/dev/null && return 0
    kill -0 "$broker_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$dir/mosquitto.log" >&2
  echo "the MQTT broker did not start" >&2
  return 1
}
