#!/usr/bin/env bash
# Checks that a medal is made for exactly the tree nodes whose achievement text exists, each with
# its own icon or its branch's, from a small tree and texts.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/content/scenarios/nowadays" "$tmp/content/localization"
cat >"$tmp/content/scenarios/nowadays/tree.xml" <<'XML'
<evolving_tree>
  <node loc_desc="T1_ROOT" type="disaster">
    <node loc_desc="T1B1_PLAGUE" sprite_texture_name="sprites/nodes/nowadays" sprite_rect_name="virus">
      <node loc_desc="T1B1_INHERITS" />
      <node loc_desc="T1B1_OWN" type="precondition" sprite_texture_name="sprites/nodes/nowadays" sprite_rect_name="biohazard"><node loc_desc="T1B1_DEEP"/></node>
    </node>
    <node loc_desc="T1B2_OTHER_SHEET" sprite_texture_name="sprites/tree/x" sprite_rect_name="virus"/>
    <node loc_desc="T1B3_NO_TEXT" sprite_texture_name="sprites/nodes/nowadays" sprite_rect_name="flame"/>
  </node>
</evolving_tree>
XML
cat >"$tmp/content/localization/data.csv" <<'CSV'
id,english,russian
ACHIEVEMENT_T1B1_PLAGUE,Patient zero,Нулевой пациент
"ACHIEVEMENT_T1B1_INHERITS","Inherited","Унаследовано"
ACHIEVEMENT_NOWADAYS_T1B1_DEEP,Deep,Глубоко
ACHIEVEMENT_T1B2_OTHER_SHEET,Other,Другое
T1B3_NO_TEXT,Fire,Огонь
CSV
# Which icon each node takes, then which medals the build makes (the packer is left out).
got=$(cd "$tmp" && awk -f "$here/achievements.awk" content/scenarios/nowadays/tree.xml | sort | tr '\n' ';')
want="T1B1_DEEP biohazard disaster;T1B1_INHERITS virus disaster;T1B1_OWN biohazard precondition;T1B1_PLAGUE virus disaster;T1B3_NO_TEXT flame disaster;"
[[ $got == "$want" ]] || { echo "icons per node: got '$got', want '$want'"; exit 1; }
"$here/build.sh" /bin/true "$tmp/out" "$tmp/work" "$tmp/content" >/dev/null
made=$(cd "$tmp/out/sprites/achievements" 2>/dev/null && ls | sort | tr '\n' ' ')
want="T1B1_DEEP.png T1B1_INHERITS.png T1B1_PLAGUE.png "
[[ $made == "$want" ]] || { echo "medals: got '$made', want '$want'"; exit 1; }
echo "medals: ok"
