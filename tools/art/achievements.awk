# Reads a tree resource and prints "NODE_KEY icon type" for every node: the node's own icon when its
# picture comes from a node sheet "sprites/nodes/...", else the nearest ancestor's; its type
# (disaster, precondition, escape; disaster when the tree leaves it out).
function attr(tag, name,    m) {
    if (match(tag, name "=\"[^\"]*\"")) return substr(tag, RSTART + length(name) + 2, RLENGTH - length(name) - 3)
    return ""
}
BEGIN { RS = "<"; depth = 0 }
/^node[ \t\n]/ {
    tag = $0
    sub(/>.*/, "", tag)
    key = attr(tag, "loc_desc")
    icon = (attr(tag, "sprite_texture_name") ~ /^sprites\/nodes\//) ? attr(tag, "sprite_rect_name") : ""
    if (icon == "" && depth > 0) icon = stack[depth]
    type = attr(tag, "type")
    if (type == "") type = "disaster"
    if (key != "" && icon != "") print key, icon, type
    if (tag !~ /\/[ \t\n]*$/) stack[++depth] = icon
    next
}
/^\/node[ \t\n>]/ { if (depth > 0) depth-- }
