#!/usr/bin/env node
'use strict';
// Command line of the station simulator. See README.md.

const readline = require('readline');
const { Simulator, kDefaultFixture, kDefaultCountIntervalMs, kHost } = require('./simulator');
const { FixtureError } = require('./station');
const { parseLine, runCommand } = require('./control');
const exactJson = require('./exact_json');

const kDefaultPort = 6500;
const kDefaultOrderTickMs = 5000;
const kForcedExitMs = 2000; // a shutdown that has not finished by then exits anyway
const kUsage = `usage: station-sim [--port N] [--fixture FILE] [--count-interval MS] [--order-tick MS] [--seed N] [--mqtt-url URL] [--state FILE] [--update-port N] [--huge-texts N] [--exit-on-stdin-close]
  --port N              API and socket.io port on ${kHost} (default ${kDefaultPort}, env STATION_SIM_PORT; 0 picks a free one)
  --fixture FILE        station fixture (default fixtures/station.json, env STATION_SIM_FIXTURE)
  --count-interval MS   period of the "order_count" push (default ${kDefaultCountIntervalMs}, env STATION_SIM_COUNT_INTERVAL_MS; 0 = only on changes)
  --order-tick MS       period of the order life cycle (default ${kDefaultOrderTickMs}, env STATION_SIM_ORDER_TICK_MS; 0 = off)
  --seed N              seed of the order life cycle (default 1, env STATION_SIM_SEED)
  --mqtt-url URL        MQTT broker of the simulated vehicles, mqtt://HOST:PORT (env STATION_SIM_MQTT_URL; without it the vehicles are not on MQTT)
  --state FILE          keep the login sessions in FILE across restarts (default: in memory only)
  --update-port N       also serve the app update server on ${kHost}:N (env STATION_SIM_UPDATE_PORT; 0 picks a free one; default: none)
  --huge-texts N        enlarge every display text of the API's replies to N characters (env STATION_SIM_HUGE_TEXTS; 0 = off, the default)
  --exit-on-stdin-close exit when stdin ends
Control: stdin lines "<command> [args]" or HTTP /__sim/<command>; "help" lists the commands.`;

const kUserTypeNames = { 1: 'rider', 2: 'loader', 3: 'butler', 7: 'vehicle manager' };

function parseArgs(argv, env) {
  const options = {
    port: env.STATION_SIM_PORT ?? String(kDefaultPort),
    fixture: env.STATION_SIM_FIXTURE || kDefaultFixture,
    countInterval: env.STATION_SIM_COUNT_INTERVAL_MS ?? String(kDefaultCountIntervalMs),
    mqttUrl: env.STATION_SIM_MQTT_URL || null,
    exitOnStdinClose: false,
    orderTick: env.STATION_SIM_ORDER_TICK_MS ?? String(kDefaultOrderTickMs),
    seed: env.STATION_SIM_SEED ?? '1',
    stateFile: null,
    updatePort: env.STATION_SIM_UPDATE_PORT ?? null,
    hugeTexts: env.STATION_SIM_HUGE_TEXTS ?? '0',
  };
  const valued = { '--port': 'port', '--fixture': 'fixture', '--count-interval': 'countInterval',
    '--order-tick': 'orderTick', '--seed': 'seed', '--mqtt-url': 'mqttUrl',
    '--state': 'stateFile', '--update-port': 'updatePort', '--huge-texts': 'hugeTexts' };
  for (let i = 0; i < argv.length; i++) {
    const [flag, inline] = argv[i].split(/=(.*)/s);
    if (flag === '--help' || flag === '-h') return { help: true };
    if (flag === '--exit-on-stdin-close') {
      options.exitOnStdinClose = true;
    } else if (valued[flag]) {
      const value = inline !== undefined ? inline : argv[++i];
      if (value === undefined) throw new Error(`${flag} needs a value`);
      options[valued[flag]] = value;
    } else {
      throw new Error(`unknown argument: ${argv[i]}`);
    }
  }
  const port = Number(options.port);
  if (!/^\d+$/.test(String(options.port)) || port > 65535) throw new Error(`bad port: ${options.port}`);
  const countIntervalMs = Number(options.countInterval);
  if (!/^\d+$/.test(String(options.countInterval))) {
    throw new Error(`bad count interval: ${options.countInterval}`);
  }
  if (options.mqttUrl !== null && !/^mqtts?:\/\/[^\s/]+(:\d+)?\/?$/.test(options.mqttUrl)) {
    throw new Error(`bad MQTT URL (mqtt://HOST:PORT): ${options.mqttUrl}`);
  }
  if (!/^\d+$/.test(String(options.hugeTexts))) throw new Error(`bad huge text size: ${options.hugeTexts}`);
  for (const key of ['orderTick', 'seed']) {
    if (!/^\d+$/.test(String(options[key]))) throw new Error(`bad ${key === 'seed' ? 'seed' : 'order tick'}: ${options[key]}`);
  }
  let updatePort = null;
  if (options.updatePort !== null && options.updatePort !== '') {
    updatePort = Number(options.updatePort);
    if (!/^\d+$/.test(String(options.updatePort)) || updatePort > 65535) {
      throw new Error(`bad update port: ${options.updatePort}`);
    }
  }
  return {
    port,
    updatePort,
    fixture: options.fixture,
    countIntervalMs,
    orderTickMs: Number(options.orderTick),
    seed: Number(options.seed),
    mqttUrl: options.mqttUrl,
    exitOnStdinClose: options.exitOnStdinClose,
    stateFile: options.stateFile,
    hugeTexts: Number(options.hugeTexts),
  };
}

function accountLine(station, a) {
  const role = a.userType === null || a.userType === undefined
    ? 'no role'
    : `${kUserTypeNames[a.userType] || 'station master'}, userType ${a.userType}`;
  const notes = [];
  if (a.reviewState === 'pending') notes.push('under review: login answers 1003');
  if (a.reviewState === 'inReview') notes.push('login succeeds with isInReview true');
  if (a.isLimited) notes.push('restricted (isLimited)');
  const shop = a.shopId === null || a.shopId === undefined
    ? 'no shop'
    : `shop ${a.shopId} ${station.shopName(a.shopId)}`;
  const details = [role, shop, ...notes].join('; ');
  return `station-sim account ${a.mobile} ${a.name} (${details})`;
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2), process.env);
  } catch (err) {
    process.stderr.write(`station-sim: ${err.message}\n${kUsage}\n`);
    process.exit(2);
  }
  if (options.help) {
    process.stdout.write(`${kUsage}\n`);
    return;
  }
  // A reader that went away (a closed pipe) must not take the simulator down.
  process.stdout.on('error', (err) => {
    if (err.code !== 'EPIPE') throw err;
  });
  const print = (line) => process.stdout.write(`${line}\n`);
  let sim;
  try {
    sim = new Simulator({ ...options, log: (line) => print(`station-sim: ${line}`) });
  } catch (err) {
    const message = err instanceof FixtureError ? err.message : `cannot start: ${err.message}`;
    process.stderr.write(`station-sim: ${message}\n`);
    process.exit(1);
  }

  // The handlers go in before the listening line, which tells a test that it may signal us.
  let closing = false;
  const shutdown = async (why) => {
    if (closing) return;
    closing = true;
    print(`station-sim: stopping (${why})`);
    const force = setTimeout(() => process.exit(0), kForcedExitMs);
    force.unref();
    await sim.close();
    process.exit(0);
  };
  process.on('SIGTERM', () => shutdown('SIGTERM'));
  process.on('SIGINT', () => shutdown('SIGINT'));

  try {
    await sim.listen();
  } catch (err) {
    process.stderr.write(`station-sim: cannot listen on ${kHost}:${options.port}: ${err.message}\n`);
    process.exit(1);
  }

  for (const account of sim.station.accounts) print(accountLine(sim.station, account));
  print(`station-sim sms code for every number: ${sim.station.smsCode}`);
  if (sim.updateServer) print(`station-sim update server on ${kHost}:${sim.updateServer.port}`);
  print(`station-sim listening on ${kHost}:${sim.port}`);

  const lines = readline.createInterface({ input: process.stdin, terminal: false });
  lines.on('line', (line) => {
    if (!line.trim()) return;
    try {
      const { name, args } = parseLine(line);
      print(`station-sim> ${exactJson.stringify({ code: 0, data: runCommand(sim, name, args) })}`);
    } catch (err) {
      print(`station-sim> ${JSON.stringify({ code: err.code ?? 500, msg: err.message })}`);
    }
  });
  lines.on('close', () => {
    if (options.exitOnStdinClose) shutdown('stdin closed');
  });
}

main();
