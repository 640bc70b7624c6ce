# project_settings -hdl switches the project's language: a VHDL project made
# a Verilog one no longer reads its VHDL files (an open or a refresh finds
# no unit in them), but keeps what it holds of their units, as it does for
# files away: the root, the organize lists, the chosen definitions and the
# test-bench associations stay in the project file. Switched back, the
# project file is the one the VHDL project saved, byte for byte, and the
# next refresh or open gives the units back with all of it.
source [file join [file dirname [info script]] lib scenario.tcl]
# Saves and compares the project file with the first save, apart from the
# two keys that name the language: the same bytes, or the lines lost and new.
proc compare {} {
    save_project
    set now [read_file alu/alu.prj]
    if {$now eq $::first} {
        puts "  the project file: the same bytes"
        return
    }
    set was [lsearch -all -inline -not -regexp [split $::first \n] {^KEY (HDLTechnology|SimulationType) }]
    set is [lsearch -all -inline -not -regexp [split $now \n] {^KEY (HDLTechnology|SimulationType) }]
    if {$was eq $is} {
        puts "  the project file: the same, but for its language"
        return
    }
    puts "  the project file: another"
    show_changed_lines $was $is
}

# Refreshes, or closes and opens the project again: the design, and the
# project file saved, compared with the first save.
proc refreshed {} {
    try {refresh}
    puts [dump_all_modules -tree true]
    compare
}
proc reopened {} {
    try {close_project}
    try {open_project alu/alu.prj}
    puts [dump_all_modules -tree true]
    compare
}

write_file src/top.vhd [vhdl_unit top mid]
write_file src/mid.vhd [vhdl_unit mid leaf]
write_file src/alt_mid.vhd [vhdl_unit mid leaf]
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/tb_top.vhd "entity tb_top is end;\narchitecture sim of tb_top is begin end;\n"

puts "--- a VHDL project: top the root, a test bench, a source order, a chosen definition"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source {src/top.vhd src/mid.vhd src/alt_mid.vhd src/leaf.vhd}}
try {import_files -stimulus src/tb_top.vhd}
try {use_source_file -file <project>/hdl/alt_mid.vhd -module mid}
try {set_root top}
try {associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
try {organize_sources -tool synthesis -module top -file <project>/hdl/leaf.vhd -file <project>/hdl/alt_mid.vhd -file <project>/hdl/top.vhd}
puts [dump_all_modules -tree true]
save_project
set first [read_file alu/alu.prj]

puts "--- switched to Verilog and saved: the units stay until the files are read again"
try {project_settings -hdl VERILOG}
compare
puts "opened again: no VHDL file is read, what the project holds of their units stays"
reopened
puts "a refresh reads no VHDL file either"
refreshed

puts "--- switched back: the project file is the VHDL project's again"
try {project_settings -hdl VHDL}
compare
puts "a refresh reads the VHDL files, and the units take back their root and lists"
refreshed
try {test_associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
puts "opened again"
reopened

puts "--- switched within one session, refreshed as Verilog, then back as VHDL"
try {project_settings -hdl VERILOG}
refreshed
try {project_settings -hdl VHDL}
refreshed
try {close_project}
