# A VHDL package is compiled with every unit that names it in a use clause:
# when it enters the project, changes on disk (found by refresh or by the
# watcher), moves to another library, is written a second time or leaves,
# the netlists of the units that use it, and of every unit above them, go
# out of date; the netlists of the other units stay up to date. A package
# no unit uses changes no netlist. Refresh reads the project's files again
# as an open does, and leaves the states as they were.
#
# The watcher's pace is a setting of the user's options file, read when the
# shell starts: the session runs in a shell started with a short one.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options PACKAGE_SESSION "IDE_TIMER_INTERVAL = 20\n"

# The file state of each unit's netlist, as the saved project holds it.
proc states {} {
    save_project
    set shown {}
    foreach line [split [read_file alu.prj] \n] {
        if {[regexp {^VALUE "<project>/synthesis/(.*)\.edn,syn_edn"$} $line -> unit]} { set netlist $unit }
        if {[info exists netlist] && [regexp {^STATE="(.*)"$} $line -> state]} {
            lappend shown "$netlist $state"
            unset netlist
        }
    }
    puts "  netlists: [join $shown {, }]"
}
proc netlist {unit} {
    return "(edif $unit (library work (cell $unit)) (design $unit (cellRef $unit (libraryRef work))))\n"
}
# The netlists made again by synthesis: every one up to date.
proc synthesized {} {
    try {import_files -edif {../src/top.edn ../src/mid.edn ../src/leaf.edn ../src/side.edn}}
}
proc package_text {name value} { return "package $name is\n  constant width : integer := $value;\nend;\n" }

# top uses mid and side; mid uses leaf, which names the packages types and
# later.
write_file src/types.vhd [package_text types 8]
write_file src/top.vhd "entity top is port (p : in bit); end;\narchitecture rtl of top is\nbegin\n  u : entity work.mid port map (p);\n  v : entity work.side port map (p);\nend;\n"
write_file src/mid.vhd [vhdl_unit mid leaf]
write_file src/leaf.vhd "use work.types.all;\nuse work.later.all;\n[vhdl_unit leaf {}]"
write_file src/side.vhd [vhdl_unit side {}]
foreach unit {top mid leaf side} { write_file src/$unit.edn [netlist $unit] }
write_file src/fresh.vhd [package_text fresh 4]
write_file src/later.vhd [package_text later 4]
write_file src/later_again.vhd [package_text later 16]

puts "--- a VHDL project whose units have their netlists"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/types.vhd ../src/top.vhd ../src/mid.vhd ../src/leaf.vhd ../src/side.vhd}}
synthesized
puts [dump_all_modules -tree true]
states

puts "--- a package no unit uses comes in: every netlist stays up to date"
try {import_files -hdl_source ../src/fresh.vhd}
states

puts "--- the package later, which leaf names, comes in: leaf's netlist and those above it go out of date"
try {import_files -hdl_source ../src/later.vhd}
states
synthesized

puts "--- a second file declares later: refused, every netlist stays up to date"
try {import_files -hdl_source ../src/later_again.vhd}
states

puts "--- types changed on disk, then refresh: the files are read again, the states stay"
write_file hdl/types.vhd [package_text types 16]
touch hdl/types.vhd 2
try {refresh}
states
synthesized

puts "--- types changed on disk again, found by the watcher: leaf's netlist and those above it"
write_file hdl/types.vhd [package_text types 32]
touch hdl/types.vhd 4
wait_for_checks
states
synthesized

puts "--- types moves to a library of its own and back: leaf finds it again on the way back"
try {add_library -library lib2}
try {add_file_to_library -library lib2 -file hdl/types.vhd}
puts [dump_all_modules -tree true]
states
synthesized
try {add_file_to_library -library work -file hdl/types.vhd}
states
synthesized

puts "--- later leaves the project: its second definition takes its place"
try {delete_files -file hdl/later.vhd}
puts [dump_all_modules -tree true]
states
synthesized

puts "--- fresh leaves the project: every netlist stays up to date"
try {delete_files -file hdl/fresh.vhd}
states

puts "--- saved, closed and opened again: the same states"
try {close_project}
try {open_project alu.prj}
states
try {close_project}
