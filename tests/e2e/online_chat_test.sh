#!/usr/bin/env bash
# Two headless games chat in their room: each line arrives with its sender's name as the room
# knows it (Return sends, as SEND does; an empty SEND sends nothing), the panel opens from its toggle,
# and a line is cut at 50 characters. (Who may enter a room's chat is checked against the service in its own tests.)
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
start_server

chat="ChatCanvas/ChatPanel"
{
    online_player Alice InterceptorSUV
    host_free_room "Chat-Room"
    cat <<S
expect text ChatCanvas/LastMessage "Type to Chat..."
expect shown $chat false
press ChatCanvas/ChatToggle
wait until shown $chat true timeout 5
wait seconds 1
type $chat/ChatField "hello from alice"
wait until contains $chat/ChatLog "Bravo: hi alice" timeout 30
wait until text ChatCanvas/LastMessage "Bravo: 01234567890123456789012345678901234567890123456789" timeout 30
expect text $chat/ChatField ""
S
} >"$work/a.gxs"

{
    online_player Bravo PatrolSedan
    join_free_room "Chat-Room"
    cat <<S
wait until contains ChatCanvas/LastMessage "Alice: hello from alice" timeout 30
press ChatCanvas/ChatToggle
wait until shown $chat true timeout 5
wait seconds 1
type $chat/ChatField "hi alice"
press $chat/SendButton
type $chat/ChatField "0123456789012345678901234567890123456789012345678901234567890"
wait until contains $chat/ChatLog "Bravo: 01234567890123456789012345678901234567890123456789" timeout 30
S
} >"$work/b.gxs"

run_games a b || exit 1
# Both were let into the room's channel; the log never holds a chat pass.
grep -q "subscribe #.* 'Alice' to 'Chat-Room Chat'" "$work/server.log" || { echo "FAIL: Alice never joined the chat"; exit 1; }
grep -q "subscribe #.* 'Bravo' to 'Chat-Room Chat'" "$work/server.log" || { echo "FAIL: Bravo never joined the chat"; exit 1; }
if grep -qE '[0-9a-f]{32}' "$work/server.log"; then echo "FAIL: a chat pass was logged"; exit 1; fi
echo "online chat: ok"
