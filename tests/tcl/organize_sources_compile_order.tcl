# The list of sources a module passes to synthesis or simulation compiles in
# its order: each file comes after every file that defines a unit or a
# package that one of its units uses, whichever of its units the hierarchy
# met first. Files that use units of one another in a circle keep the
# hierarchy's order, and the user is told so once. A list of the module's
# own stays exactly as the user ordered it.
source [file join [file dirname [info script]] lib scenario.tcl]
# The module's list for the tool, on one line (the self-test tells it when
# it is given a list that is not the module's).
proc show_list {tool module} {
    if {![catch {test_organize_sources -tool $tool -module $module -file nosuch.vhd} message]} {
        puts "  the self-test passed with a file not in the project"
        return
    }
    if {![regexp {but '(.*)'\.$} $message -> list]} { puts "  $message"; return }
    puts "  $tool: [join [lmap name [split [string trim $list] \n] {file tail $name}] { | }]"
}
proc entity {name {body ""} {declarations ""}} {
    return "entity $name is port (a : in bit; y : out bit); end;\narchitecture rtl of $name is\n${declarations}begin\n${body}end;\n"
}

# p instantiates r, which the same file defines after it (through a
# component: a compiler binds it later), and q of its own file.
write_file src/pr.vhd "[entity p "  u1 : r port map (a, y);\n  u2 : entity work.q port map (a, y);\n" "  component r port (a : in bit; y : out bit); end component;\n"][entity r "  y <= a;\n"]"
write_file src/q.vhd [entity q "  y <= a;\n"]
write_file src/t.vhd [entity t "  u : entity work.p port map (a, y);\n"]
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/pr.vhd ../src/q.vhd ../src/t.vhd}}
try {set_root t}

puts "--- a file that defines two units comes after the files either of them uses"
show_list synthesis t
show_list simulation t
try {test_organize_sources -tool synthesis -module t -file hdl/q.vhd -file hdl/pr.vhd -file hdl/t.vhd}

puts "--- a package that uses another package comes after it, also among the packages added for simulation"
write_file ../src/a_types.vhd "use work.z_base.all;\npackage a_types is\n  constant width : integer := z_width;\nend;\n"
write_file ../src/z_base.vhd "package z_base is\n  constant z_width : integer := 8;\nend;\n"
try {import_files -hdl_source {../src/a_types.vhd ../src/z_base.vhd}}
show_list simulation t
show_list synthesis t

puts "--- files whose units use one another in a circle keep the hierarchy's order, said once"
write_file ../src/ab1.vhd "[entity a1 "  u : entity work.b1 port map (a, y);\n"][entity a2 "  y <= a;\n"]"
write_file ../src/ab2.vhd [entity b1 "  u : entity work.a2 port map (a, y);\n"]
write_file ../src/c.vhd [entity c "  u : entity work.a1 port map (a, y);\n  v : entity work.q port map (a, y);\n"]
try {import_files -hdl_source {../src/ab1.vhd ../src/ab2.vhd ../src/c.vhd}}
show_list synthesis c
puts "adding a file the computed list holds changes nothing, and tells it"
try {organize_sources -tool synthesis -module c -mode add -file hdl/q.vhd}
puts "a list made of the named files alone does not tell it, and is used as it is"
try {organize_sources -tool synthesis -module c -file hdl/ab2.vhd -file hdl/ab1.vhd -file hdl/q.vhd -file hdl/c.vhd -use_default false}
show_list synthesis c

puts "--- a list of the module's own is used as the user ordered it"
try {organize_sources -tool synthesis -module t -file hdl/t.vhd -file hdl/pr.vhd -file hdl/q.vhd -use_default false}
show_list synthesis t
puts "simulation still works its own out"
show_list simulation t
try {close_project}
try {open_project alu.prj}
show_list synthesis t
show_list simulation t

puts "--- a VHDL-2008 context declaration is no unit: its file is in no list, and a unit that names it does not compile from the list"
write_file ../src/base_ctx.vhd "context base_ctx is\n  use work.z_base.all;\nend context;\n"
write_file ../src/d.vhd "context work.base_ctx;\n[entity d "  y <= a;\n"]"
try {import_files -hdl_source {../src/base_ctx.vhd ../src/d.vhd}}
show_list synthesis d
show_list simulation d
