'use strict';
// Test harness: starts the simulator as a child process on a free port and talks to it.
// Kept outside test/ so that `node --test test/` does not run it as a test file.

const { spawn } = require('child_process');
const path = require('path');

const kMain = path.join(__dirname, '..', 'src', 'main.js');
const kFixture = path.join(__dirname, '..', 'fixtures', 'station.json');
const kStartTimeoutMs = 30000;
const kWaitTimeoutMs = 20000; // generous: starting node is slow on a loaded machine

/** Rejects after `ms` with `what` in the message; a guard against hangs, not a timing check. */
function withTimeout(promise, what, ms = kWaitTimeoutMs) {
  let timer;
  const guard = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), ms);
  });
  return Promise.race([promise, guard]).finally(() => clearTimeout(timer));
}

/** A running simulator process. */
class SimProcess {
  constructor(child) {
    this.child = child;
    this.lines = [];
    this.stderr = '';
    this.waiters = [];
    this.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    let pending = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      pending += chunk;
      let nl;
      while ((nl = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, nl);
        pending = pending.slice(nl + 1);
        this.lines.push(line);
        const still = [];
        for (const waiter of this.waiters) {
          if (waiter.pattern.test(line)) waiter.resolve(line);
          else still.push(waiter);
        }
        this.waiters = still;
      }
    });
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (chunk) => { this.stderr += chunk; });
  }

  /** Resolves with the first stdout line (already seen or coming) that matches `pattern`. */
  waitForLine(pattern, what = String(pattern), ms = kWaitTimeoutMs) {
    const seen = this.lines.find((l) => pattern.test(l));
    if (seen) return Promise.resolve(seen);
    return withTimeout(new Promise((resolve) => this.waiters.push({ pattern, resolve })), what, ms);
  }

  get base() {
    return `http://127.0.0.1:${this.port}`;
  }

  /**
   * Sends a request; `form` (object) or `json` (any) or `raw` ({body, type}) give the body;
   * `signal` (an AbortSignal) lets the caller give up on it.
   * Resolves to {status, body (the reply parsed), text (the reply as sent)}.
   */
  async request(pathname, { method = 'POST', headers = {}, form, json, raw, signal } = {}) {
    const init = { method, headers: { ...headers }, signal };
    if (form !== undefined) {
      init.headers['content-type'] = 'application/x-www-form-urlencoded;charset=utf-8';
      init.body = new URLSearchParams(form).toString();
    } else if (json !== undefined) {
      init.headers['content-type'] = 'application/json; charset=utf-8';
      init.body = JSON.stringify(json);
    } else if (raw !== undefined) {
      if (raw.type) init.headers['content-type'] = raw.type;
      init.body = raw.body;
    }
    const res = await fetch(this.base + pathname, init);
    const text = await res.text();
    return { status: res.status, body: JSON.parse(text), text };
  }

  /** Calls a control command over HTTP and returns its data; throws on a refusal. */
  async control(command, args = {}) {
    const { body } = await this.request(`/__sim/${command}`, { json: args });
    if (body.code !== 0) throw new Error(`control ${command}: ${body.code} ${body.msg}`);
    return body.data;
  }

  /** Requests a code and logs in; returns the reply envelope. */
  async login(mobile, code = '1234') {
    const sent = await this.request('/login/get_verify_code_with_phone', { form: { mobile } });
    const bizId = sent.body.data.bizId;
    return (await this.request('/login/login_with_verify_code', { form: { mobile, bizId, code } })).body;
  }

  /** Logs in and returns the identity headers {uid, token} of the new session. */
  async session(mobile) {
    const reply = await this.login(mobile);
    if (reply.code !== 0) throw new Error(`login of ${mobile} failed: ${reply.code} ${reply.msg}`);
    return { uid: String(reply.data.userInfo.id), token: reply.data.userInfo.token };
  }

  async stop() {
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill('SIGTERM');
    return withTimeout(this.exited, 'the simulator to exit');
  }
}

/** Spawns the simulator (extra CLI arguments in `args`) without waiting for it. */
function spawnSim(args = []) {
  // The simulator's own environment settings would change what the tests expect.
  const env = Object.fromEntries(Object.entries(process.env).filter(([k]) => !k.startsWith('STATION_SIM_')));
  const child = spawn(process.execPath, [kMain, '--port', '0', '--order-tick', '0', ...args], {
    stdio: ['pipe', 'pipe', 'pipe'],
    env,
  });
  return new SimProcess(child);
}

/** Starts the simulator and resolves once it listens. One that does not start is killed, so a
 *  failed start cannot keep the test process alive. */
async function startSim(args = []) {
  const sim = spawnSim(args);
  const ready = sim.waitForLine(/^station-sim listening on 127\.0\.0\.1:\d+$/, 'the listening line',
    kStartTimeoutMs);
  let line;
  try {
    line = await withTimeout(Promise.race([
      ready,
      sim.exited.then(({ code }) => { throw new Error(`simulator exited (${code}): ${sim.stderr}`); }),
    ]), 'the simulator to start', kStartTimeoutMs);
  } catch (err) {
    sim.child.kill('SIGKILL');
    throw err;
  }
  sim.port = Number(line.split(':').pop());
  return sim;
}

module.exports = { startSim, spawnSim, withTimeout, kFixture };
