'use strict';
// The app update server, a second HTTP listener on its own loopback port: it answers the update
// check in both of its path forms from one offer that the control command "app-version" sets,
// and records every request with its headers ("update-requests") so that tests can see what the
// app sent to a host that is not the API.

const http = require('http');
const { URL } = require('url');
const { ApiError, Codes } = require('./envelope');

const kHost = '127.0.0.1';
const kMaxRequests = 200;
// "/v/{package}/{version}.{build}/official/ios/{uid}" and "/v/auto.korrant.master-{version}.{build}-official-ios".
const kPackagePath = /^\/v\/([^/]+)\/([^/]+)\/official\/ios\/([^/]*)$/;
const kBundlePath = /^\/v\/auto\.korrant\.master-(.+)-official-ios$/;
const kOfferFields = ['version', 'forceUpdate', 'description', 'appStoreUrl', 'allowLowestVersion', 'downloadUrl'];

class UpdateServer {
  constructor({ log = () => {} } = {}) {
    this.log = log;
    this.port = null;
    this.offer = null; // {status, fields}; null: no offer (code 0, data null)
    this.requests = []; // {method, path, form, headers, at}
    this.server = http.createServer((req, res) => this.handle(req, res));
  }

  listen(port) {
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(port, kHost, () => {
        this.server.off('error', reject);
        this.port = this.server.address().port;
        resolve(this.port);
      });
    });
  }

  close() {
    return new Promise((resolve) => {
      if (!this.server.listening) {
        resolve();
        return;
      }
      this.server.closeAllConnections?.();
      this.server.close(() => resolve());
    });
  }

  /**
   * Sets what the server answers: `status` becomes the envelope's code (200 offers; absent: no
   * offer at all), the other fields the data's fields; a field not given stays out of the reply.
   */
  setOffer(args) {
    if (args.status === undefined || args.status === null || args.status === '' || args.status === 'null') {
      this.offer = null;
      return { offer: null };
    }
    const status = Number(args.status);
    if (!Number.isInteger(status)) throw new ApiError(Codes.badField, 'status 必须是整数');
    const fields = {};
    for (const key of kOfferFields) {
      if (args[key] === undefined) continue;
      if (key === 'forceUpdate' && args[key] !== null) {
        const value = Number(args[key]);
        if (!Number.isInteger(value)) throw new ApiError(Codes.badField, 'forceUpdate 必须是整数');
        fields[key] = value;
      } else {
        fields[key] = args[key];
      }
    }
    this.offer = { status, fields };
    return { offer: this.offer };
  }

  handle(req, res) {
    const url = new URL(req.url, `http://${kHost}`);
    const pathname = decodeURIComponent(url.pathname);
    const match = kPackagePath.exec(pathname);
    const form = match ? 'package' : kBundlePath.test(pathname) ? 'bundle' : null;
    this.requests.push({ method: req.method, path: pathname, form, headers: { ...req.headers }, at: Date.now() });
    if (this.requests.length > kMaxRequests) this.requests.shift();
    req.resume();
    let status = 200;
    let reply;
    if (req.method !== 'GET' || !form) {
      status = 404;
      reply = { code: 404, msg: `更新服务没有这个地址: ${pathname}`, data: null };
    } else if (!this.offer) {
      reply = { code: 0, msg: '已是最新版本', data: null };
    } else {
      reply = { code: this.offer.status, msg: 'success', data: { ...this.offer.fields } };
    }
    this.log(`update check ${req.method} ${pathname} -> ${status} code ${reply.code}`);
    const text = JSON.stringify(reply);
    res.writeHead(status, {
      'Content-Type': 'application/json; charset=utf-8',
      'Content-Length': Buffer.byteLength(text),
    });
    res.end(text);
  }
}

/** Control commands of the update server, merged into the simulator's command table. */
const kUpdateCommands = {
  'app-version': {
    positional: [],
    help: 'what the update server offers: status= (200 offers; none: no offer), version=, forceUpdate=, description=, appStoreUrl= (a field not given stays out)',
    run: (sim, args) => {
      if (!sim.updateServer) throw new ApiError(Codes.badField, '没有更新服务 (以 --update-port 启动)');
      return sim.updateServer.setOffer(args);
    },
  },
  'update-requests': {
    positional: [],
    help: 'the requests the update server received, with their headers (clear=true empties the list)',
    run: (sim, args) => {
      if (!sim.updateServer) return { port: null, requests: [] };
      const requests = sim.updateServer.requests.slice();
      if (String(args.clear) === 'true') sim.updateServer.requests = [];
      return { port: sim.updateServer.port, requests };
    },
  },
};

module.exports = { UpdateServer, kUpdateCommands };
