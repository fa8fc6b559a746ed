-- wrk script: posts valid cleared results the way the game does (every byte
-- of every value escaped) for the users load01 … loadNN, and counts replies
-- that are not "OK:". Used by load-test.sh.
local users = tonumber(os.getenv("LOAD_USERS") or "16")
local password = os.getenv("LOAD_PASSWORD") or "load-pass-1"
local kinds = { "%D7%DD%C0%DE%D1", "%92%50%8C%EA", "%95%B6%8F%CD" }

local function escape(text)
  return (text:gsub(".", function(c) return string.format("%%%02X", c:byte()) end))
end

local counter = 0
local refused = 0
local sample = nil

function setup(thread)
  thread:set("id", #threads_list + 1)
  table.insert(threads_list, thread)
end
threads_list = {}

function init(args)
  math.randomseed(id * 7919)
  counter = id * 1000003
end

function request()
  counter = counter + 1
  local user = string.format("load%02d", counter % users + 1)
  -- One minute per run, so words per minute is the word count and the
  -- score is (words + 30) × 10 without misses.
  local words = math.random(20, 200)
  local letters = words * 5
  local body = table.concat({
    "UserName=", escape(user), "&Password=", escape(password),
    "&Date=", escape("2026/12/01"),
    "&AllLetters=", escape(tostring(letters)), "&InputLetters=", escape(tostring(letters)),
    "&AllWords=", escape(tostring(words)), "&InputWords=", escape(tostring(words)),
    "&MissLetters=", escape("0"), "&MissWords=", escape("0"),
    "&CorrectLetters=", escape("100"), "&CorrectWords=", escape("100"),
    "&LPerSecond=", escape(string.format("%.7g", letters / 60)),
    "&WPerMinute=", escape(tostring(words)),
    "&FastKey=", escape("a"), "&LateKey=", escape("SPACE"), "&SurplusKey=", escape("0"),
    "&Type=", kinds[math.random(1, 3)],
    "&AllTime=", escape("60"), "&Level=", escape(tostring(math.random(1, 10))),
    "&Clear=", escape("clear"), "&Score=", escape(tostring((words + 30) * 10)),
  })
  return wrk.format("POST", nil, { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end

function response(status, headers, body)
  if status ~= 200 or body:sub(1, 3) ~= "OK:" then
    refused = refused + 1
    if sample == nil then sample = status .. " " .. body:sub(1, 80) end
  end
end

function done(summary, latency, requests)
  local notOk = 0
  for _, thread in ipairs(threads_list) do
    notOk = notOk + (thread:get("refused") or 0)
    local s = thread:get("sample")
    if s then io.write("sample refused reply: ", s, "\n") end
  end
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format("LOAD requests=%d seconds=%.1f accepted_per_second=%.0f not_ok=%d " ..
                         "socket_errors=%d (connect %d read %d write %d timeout %d) p50_ms=%.2f p90_ms=%.2f p99_ms=%.2f max_ms=%.2f\n",
    summary.requests, seconds, (summary.requests - notOk) / seconds, notOk,
    e.connect + e.read + e.write + e.timeout, e.connect, e.read, e.write, e.timeout,
    latency:percentile(50) / 1000, latency:percentile(90) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000))
end
