'use strict';
// Plain web pages the app opens in the browser: the feedback questionnaire that stands in for
// the outside survey service ("/pages/feedback").

const kPages = {
  '/pages/feedback': `<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>意见反馈</title></head>
<body style="font-family: sans-serif; margin: 24px">
<h2>意见反馈</h2>
<p>感谢您使用 torvi 站长。请告诉我们您遇到的问题或建议。</p>
<form onsubmit="event.preventDefault(); document.body.innerHTML = '<p>提交成功，谢谢！</p>'">
<p><textarea rows="6" style="width: 100%" placeholder="请输入您的意见"></textarea></p>
<p><button type="submit">提交</button></p>
</form>
</body></html>
`,
};

/** Answers a GET of one of the pages; returns whether it did. */
function servePage(req, res, pathname) {
  const page = kPages[pathname];
  if (page === undefined || req.method !== 'GET') return false;
  req.resume();
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': Buffer.byteLength(page) });
  res.end(page);
  return true;
}

module.exports = { servePage };
