# A unit whose component a package declares is known with that package,
# whichever of the two files was read first: imported in either order, the
# project file names the unit the same, and an open of it saves the same
# file (no backup of a file the open rewrote). With the package gone, the
# unit is known without it, as an open of the project gives it.
source [file join [file dirname [info script]] lib scenario.tcl]

# The root and the unit blocks the saved project file names, then whether
# an open of it saves the same file.
proc names {} {
    save_project
    set saved [read_file alu.prj]
    puts "  [lsearch -all -inline -regexp [split $saved \n] {^(KEY ActiveRoot|LIST ")}]"
    close_project
    open_project alu.prj
    save_project
    puts "  opened: [expr {$saved eq [read_file alu.prj] ? {the same project file} : {another project file}}]"
    puts "  backups: [glob -nocomplain -tails -directory . *.bak]"
}

write_file src/core.vhd [vhdl_unit core ""]
write_file src/tb.vhd "entity tb is end;\narchitecture sim of tb is begin end;\n"
write_file src/parts.vhd "package parts is\n  component core port (p : in bit); end component;\nend;\n"

foreach order {{parts.vhd core.vhd} {core.vhd parts.vhd}} {
    puts "--- imported in the order $order"
    try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
    cd alu
    foreach file $order { try [list import_files -hdl_source ../src/$file] }
    try {import_files -stimulus ../src/tb.vhd}
    try {associate_stimulus -module core -file <project>/stimulus/tb.vhd}
    try {set_root core}
    names
    puts "--- the package leaves the project"
    try {delete_files -file hdl/parts.vhd}
    names
    try {close_project}
    cd ..
    file delete -force alu
}
