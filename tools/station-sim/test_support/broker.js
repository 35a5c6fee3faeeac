'use strict';
// A mosquitto broker for the vehicle tests: Debian's binary with a minimal configuration on a
// free loopback port, in a temporary directory of its own.

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { withTimeout } = require('./harness');

const kCandidates = ['/usr/sbin/mosquitto', '/usr/bin/mosquitto', '/usr/local/sbin/mosquitto'];
const kStartTimeoutMs = 10000;

function mosquittoBinary() {
  if (process.env.MOSQUITTO) return process.env.MOSQUITTO;
  const found = kCandidates.find((p) => fs.existsSync(p));
  if (!found) throw new Error('mosquitto not found (scripts/install-deps installs it)');
  return found;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function canConnect(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

class Broker {
  constructor(child, port, dir) {
    this.child = child;
    this.port = port;
    this.dir = dir;
    this.url = `mqtt://127.0.0.1:${port}`;
    this.exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  }

  async stop() {
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill('SIGTERM');
    await withTimeout(this.exited, 'mosquitto to exit');
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

/** Starts a broker and resolves once it accepts connections. */
async function startBroker() {
  const binary = mosquittoBinary();
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'station-sim-broker-'));
    const config = path.join(dir, 'mosquitto.conf');
    fs.writeFileSync(config, [
      `listener ${port} 127.0.0.1`, 'allow_anonymous true', 'persistence false',
      'log_dest stderr', 'log_type error', 'log_type warning', '',
    ].join('\n'));
    const child = spawn(binary, ['-c', config], { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    const broker = new Broker(child, port, dir);
    const deadline = Date.now() + kStartTimeoutMs;
    let exited = false;
    broker.exited.then(() => { exited = true; });
    while (!exited && Date.now() < deadline) {
      if (await canConnect(port)) return broker;
      await new Promise((r) => setTimeout(r, 50));
    }
    await broker.stop().catch(() => {});
    // Another process may have taken the port between the probe and the start: try another.
    if (attempt >= 3) throw new Error(`mosquitto did not start: ${stderr}`);
  }
}

module.exports = { startBroker, freePort };
