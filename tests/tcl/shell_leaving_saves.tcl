# Leaving the shell never drops unsaved work. However a shell ends (the end
# of its script, of the commands piped in or given with -c, `exit`, or a
# script that fails half-way), a project with unsaved changes is saved and
# closed first, as close_project closes it, and the shell says so. A save
# that fails there is told, and the shell's exit status is not 0. A project
# without changes is left quietly.
source [file join [file dirname [info script]] lib scenario.tcl]

foreach name {a b c d e f} {
    write_file src/$name.vhd "entity $name is end;\narchitecture rtl of $name is begin end;\n"
}
proc holds {name} { puts "the project file names $name: [string match *$name* [read_file alu/alu.prj]]" }

puts "--- a script that ends right after an import"
run_shell script {
    new_project -location alu -name alu -hdl VHDL -family ZX3
    import_files -hdl_source src/a.vhd
}
holds a.vhd

puts "--- exit, with a status of its own"
run_shell c {open_project alu/alu.prj; import_files -hdl_source src/b.vhd; exit 4}
holds b.vhd

puts "--- commands piped in end with their input"
run_shell piped "open_project alu/alu.prj\nimport_files -hdl_source src/c.vhd\n"
holds c.vhd

puts "--- a script that fails half-way keeps what it did before"
run_shell script {
    open_project alu/alu.prj
    import_files -hdl_source src/d.vhd
    no_such_command
}
holds d.vhd

puts "--- nothing changed since the open: nothing to save, nothing said"
run_shell c {open_project alu/alu.prj}

puts "--- the project saved and closed by the script itself: nothing left to do"
run_shell c {open_project alu/alu.prj; import_files -hdl_source src/e.vhd; close_project}
holds e.vhd

puts "--- a save that fails at the end is told, and the status is not 0"
# Another program writes the project file while the shell has it open: the
# save does not write over it.
foreach {project end} {beta "" gamma "exit 6"} {
    run_shell script "
        new_project -location $project -name $project -hdl VHDL -family ZX3
        import_files -hdl_source src/f.vhd
        set f \[open $project/$project.prj a\]; puts \$f {# another program's line}; close \$f
        $end
    "
    set text [read_file $project/$project.prj]
    puts "$project.prj is the other program's: [string match "*# another program's line\n" $text]"
}
