# A file that declares packages leaves the disk while the project is open,
# or is a linked file whose link breaks: the simulator's lists name it no
# more (no tool is given a file that is not there), as an open of the
# project without it gives them. Put back, it is in the lists again.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options LINKS_WATCH_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"

write_file src/cells.vhd "package cells is\n  component leaf port (p : in bit); end component;\nend;\n"
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/top.vhd "use work.cells.all;\n[vhdl_unit top leaf]"
write_file shared/shared_pkg.vhd "package shared_pkg is\n  constant width : integer := 8;\nend;\n"

puts "--- top uses the package cells, and a linked file declares another package"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/cells.vhd ../src/leaf.vhd ../src/top.vhd}}
try {create_links -hdl_source ../shared/shared_pkg.vhd}
lists_and_reopen {top leaf}

puts "--- cells.vhd leaves the disk: no list names it"
file rename hdl/cells.vhd cells.away
wait_for_checks
lists_and_reopen {top leaf}

puts "--- the linked file's link breaks: no list names it"
file rename ../shared/shared_pkg.vhd ../shared/shared_pkg.away
wait_for_checks
lists_and_reopen {top leaf}

puts "--- both are back: the lists name them again"
file rename cells.away hdl/cells.vhd
file rename ../shared/shared_pkg.away ../shared/shared_pkg.vhd
wait_for_checks
lists_and_reopen {top leaf}
try {close_project}
